// The eight players' colours as players with red-green colour blindness see them: the
// colours simulated for deuteranopia and protanopia at full severity (Machado, Oliveira
// and Fernandes, 2009), measured apart in CIELAB (CIE76), and the pairs that come close
// told apart by their marks' shapes.
#include "../../tools/contentgen/Palette.h"
#include "gui/PlayerMark.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
using Matrix = std::array<std::array<double, 3>, 3>;
using Triple = std::array<double, 3>;

// Severity 1.0, on linear RGB.
const Matrix Deuteranopia = {{{0.367322, 0.860646, -0.227968},
                              {0.280085, 0.672501, 0.047413},
                              {-0.011820, 0.042940, 0.968881}}};
// The rows add up to 1 within rounding, as in 0.152286 + 1.052583 - 0.204868, so greys stay grey
// under the simulation.
const Matrix Protanopia = {{{0.152286, 1.052583, -0.204868},
                            {0.114503, 0.786281, 0.099216},
                            {-0.003882, -0.048116, 1.051998}}};
// The identity leaves colours unchanged, so normal vision goes through the same steps as the
// simulated ones. The test below also recognises it by its value.
const Matrix Normal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Undoes the sRGB curve, giving 0 to 1 in linear light, which the matrices and the luminance
// weights need. Channels up to 10 take the straight piece, as 10 / 255 is about 0.039.
double Linear(sf::Uint8 channel)
{
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Triple Seen(sf::Color colour, const Matrix& vision)
{
    const Triple rgb = {Linear(colour.r), Linear(colour.g), Linear(colour.b)};
    Triple seen{};
    for (std::size_t row = 0; row < 3; ++row)
    {
        double sum = 0.0;
        for (std::size_t column = 0; column < 3; ++column)
        {
            sum += vision[row][column] * rgb[column];
        }
        // The matrices can leave the range a screen can show: pure green under protanopia gives a
        // red of 1.052583 and a blue of -0.048116, which become 1 and 0.
        seen[row] = std::clamp(sum, 0.0, 1.0);
    }
    return seen;
}

// Linear sRGB to CIELAB under D65.
Triple Lab(const Triple& rgb)
{
    // Dividing by the white point brings white to about 1 on all three axes, so that greys come
    // out with next to no colour in Lab.
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    const auto f = [](double t)
    {
        constexpr double delta = 6.0 / 29.0;
        // The cube root and the straight line meet at t = (6/29)³, where both give 6/29. The line
        // avoids the root's endless steepness near black.
        return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
    };
    // Lightness runs from 0 for black, where f(0) = 4/29 and 116 × 4/29 = 16, to 100 for white.
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(sf::Color a, sf::Color b, const Matrix& vision)
{
    const Triple la = Lab(Seen(a, vision));
    const Triple lb = Lab(Seen(b, vision));
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// Below this many CIE76 units two colours on a busy screen are easy to mistake.
constexpr double Confusable = 20.0;
} // namespace

TEST(PlayerColours, TheMarksKnowTheColoursTheRobotsArePaintedIn)
{
    for (int n = 0; n < PlayerMark::PlayerCount; ++n)
    {
        // The palette tool and the game keep separate tables, and the distances below are measured
        // on the game's, so a colour changed in one place only must fail here.
        EXPECT_EQ(PlayerMark::LookOf(n).body, Palette::Players[n].colour) << n;
        EXPECT_EQ(std::string(PlayerMark::LookOf(n).name), Palette::Players[n].name) << n;
    }
}

TEST(PlayerColours, PairsThatLookAlikeWithoutRedGreenVisionHaveMarksOfDifferentShapes)
{
    struct Vision
    {
        const char* name;
        const Matrix& matrix;
    };
    const Vision visions[] = {
        {"normal", Normal}, {"deuteranopia", Deuteranopia}, {"protanopia", Protanopia}};
    int confusable = 0;
    for (const Vision& vision : visions)
    {
        // Larger than any distance between two colours here, so the first pair replaces it.
        double smallest = 1e9;
        std::string closest;
        for (int a = 0; a < PlayerMark::PlayerCount; ++a)
        {
            // Starting past a takes a pair once and never compares a player with itself: 28 pairs
            // for eight players.
            for (int b = a + 1; b < PlayerMark::PlayerCount; ++b)
            {
                const PlayerMark::Look& first = PlayerMark::LookOf(a);
                const PlayerMark::Look& second = PlayerMark::LookOf(b);
                const double apart = Distance(first.body, second.body, vision.matrix);
                if (apart < smallest)
                {
                    smallest = apart;
                    closest = std::string(first.name) + " and " + second.name;
                }
                if (apart < Confusable)
                {
                    ++confusable;
                    // EXPECT rather than ASSERT, so that one run names all the clashing pairs.
                    EXPECT_NE(first.shape, second.shape)
                        << first.name << " and " << second.name << " with " << vision.name << ": "
                        << apart << " apart";
                }
            }
        }
        // The figures, for whoever tunes the colours.
        std::cout << vision.name << ": closest pair " << closest << ", " << smallest
                  << " apart (CIE76)\n";
        testing::Test::RecordProperty(std::string("closest_") + vision.name,
                                      std::to_string(smallest));
        // Compares the matrices by value. Only normal vision must keep all pairs apart by colour
        // alone.
        if (vision.matrix == Normal)
        {
            EXPECT_GE(smallest, Confusable) << "with full colour vision every pair stands apart";
        }
    }
    // The simulations do bring pairs together: the shapes are what tells them apart.
    EXPECT_GT(confusable, 0);
}

TEST(PlayerColours, TheMarksInkStandsOutOnItsOwnBody)
{
    // The added 0.05 makes the quotient below the WCAG contrast ratio, which is 1.05 / 0.05 = 21
    // for white on black.
    const auto luminance = [](sf::Color c)
    { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b) + 0.05; };
    for (int n = 0; n < PlayerMark::PlayerCount; ++n)
    {
        const PlayerMark::Look& look = PlayerMark::LookOf(n);
        const double body = luminance(look.body);
        const double ink = luminance(PlayerMark::InkOn(look.body));
        // The larger goes over the smaller, so dark ink on a light body and light ink on a dark
        // one are judged alike. WCAG asks at least 4.5 for ordinary text.
        EXPECT_GE(std::max(body, ink) / std::min(body, ink), 4.5) << look.name;
    }
    // Comparing addresses shows that the number wraps round to the very same entry. Below zero a
    // bare remainder would not do, as -1 % 8 is -1 in C++.
    EXPECT_EQ(&PlayerMark::LookOf(8), &PlayerMark::LookOf(0));
    EXPECT_EQ(&PlayerMark::LookOf(-1), &PlayerMark::LookOf(7));
}
