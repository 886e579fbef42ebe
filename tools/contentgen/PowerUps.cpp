/*
 * Draws the tokens and the flash shown when one is taken, and writes their masks, animation lines,
 * sounds and picture list. One table of kinds drives it all: the writer first lists every row's
 * pictures, then builds a token sheet and a flash sheet for each row, stopping at the first
 * failure. Symbols are distance functions laid out in the token's 56 by 56 frame, so one shape
 * serves the token as it stands and the flash once moved and scaled. The sound list is only
 * returned as text, from the same rows, so both lists share the pick-up names.
 */
#include "PowerUps.h"

#include "AnimationSheet.h"
#include "Canvas.h"
#include "Geometry.h"
#include "PickUpSounds.h"
#include "Shapes.h"
#include "WavWriter.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr float Pi = 3.14159265f;
const sf::Vector2f Middle(PowerUps::FrameSize / 2.0f, PowerUps::FrameSize / 2.0f);

// One row of the table. The symbol and the sound are held as functions, so no shape or samples are
// built until the kind is written.
struct Kind
{
    // Key of the token's picture. The mask's key is this plus "_mask", and the animation file is
    // named after it.
    const char* alias;
    const char* picture;
    const char* mask;
    Shapes::Distance (*symbol)();
    // Fills the symbol itself, while the halo colour tints the glow, the rim and the flash's ring.
    sf::Color face;
    sf::Color halo;
    // The pick-up: its name (image alias, animation Id and sound alias), picture and sound.
    const char* pickUp;
    const char* pickUpPicture;
    const char* pickUpSound;
    std::vector<float> (*sound)();
};

// Fast at first, then slowing down.
float EaseOut(float t)
{
    // Falls short of 1 by the square of what is left: t = 0.5 gives 1 - 0.25 = 0.75.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Energy: a lightning bolt.
Shapes::Distance Bolt()
{
    return Shapes::Polygon({{27, 14},
                            {35, 14},
                            {30.2f, 24.5f},
                            {36.4f, 24.5f},
                            {24, 42.5f},
                            {26.7f, 30.2f},
                            {20.5f, 30.2f}});
}

// Speed: two chevrons pointing ahead.
Shapes::Distance Chevrons()
{
    const auto chevron = [](float x)
    {
        return Shapes::Polygon(
            {{x, 19}, {x + 6, 19}, {x + 13, 28}, {x + 6, 37}, {x, 37}, {x + 7, 28}});
    };
    // The first spans x 16 to 29 and the second 27 to 40, so the pair is centred on the frame's
    // middle at 28.
    return Shapes::Either(chevron(16), chevron(27));
}

// Turret damage: a crosshair.
Shapes::Distance Crosshair()
{
    const float reach = 13.5f;
    const float gap = 5.0f;
    Shapes::Distance sight = Shapes::Ring(Middle, 8, 1.5f);
    for (int side = 0; side < 4; ++side)
    {
        // Rounding turns the small errors of cosine and sine at quarter turns into exact 0, 1 or
        // -1, so the four arms lie straight along the axes.
        const sf::Vector2f direction(std::round(std::cos(static_cast<float>(side) * Pi / 2)),
                                     std::round(std::sin(static_cast<float>(side) * Pi / 2)));
        sight = Shapes::Either(
            sight, Shapes::Capsule(Middle + direction * gap, Middle + direction * reach, 1.2f));
    }
    return Shapes::Either(sight, Shapes::Ellipse(Middle, 1.8f, 1.8f));
}

// A four-pointed glint.
Shapes::Distance Glint(sf::Vector2f at, float size)
{
    std::vector<sf::Vector2f> corners;
    for (int i = 0; i < 8; ++i)
    {
        // Even corners are the tips and odd ones the notches between them: size 5 puts tips at 5
        // and notches at 1.4.
        const float reach = i % 2 == 0 ? size : size * 0.28f;
        const float angle = static_cast<float>(i) * Pi / 4;
        corners.push_back(at + sf::Vector2f(std::cos(angle), std::sin(angle)) * reach);
    }
    return Shapes::Polygon(corners);
}

// One frame of a token: a dark disc with a coloured rim and the glowing symbol, its halo
// breathing and a glint running round the rim once per loop.
void Token(Canvas& sheet, const Kind& kind, int frame)
{
    const sf::IntRect cell(frame * PowerUps::FrameSize, 0, PowerUps::FrameSize,
                           PowerUps::FrameSize);
    // A full turn is shared among the frames, so a ninth frame would equal the first and the loop
    // has no jump. The pulse peaks at 1 in frame 2 and drops to 0 in frame 6.
    const float phase = 2.0f * Pi * static_cast<float>(frame) / PowerUps::Frames;
    const float pulse = 0.5f + 0.5f * std::sin(phase);
    const float radius = PowerUps::TokenRadius;
    const Shapes::Distance disc = Shapes::Ellipse(Middle, radius, radius);
    const Shapes::Distance symbol = kind.symbol();

    // Painted from back to front, so the order of these calls decides what covers what.
    Shapes::Glow(sheet, cell, disc, 10, Shapes::Faded(kind.halo, 0.45f + 0.35f * pulse));
    // This outline reaches 18.5 from the middle, the same radius Mask uses, so the two must change
    // together.
    Shapes::Fill(sheet, cell, Shapes::Ellipse(Middle, radius + 1.5f, radius + 1.5f),
                 sf::Color(12, 14, 22));
    Shapes::Fill(sheet, cell, disc, sf::Color(26, 32, 48));
    Shapes::Fill(sheet, cell, Shapes::Ellipse(Middle - sf::Vector2f(0, 5), 12, 9),
                 sf::Color(60, 72, 100, 90));
    Shapes::Fill(sheet, cell, Shapes::Ring(Middle, radius - 1, 1.3f), kind.halo);
    Shapes::Glow(sheet, cell, symbol, 3, Shapes::Faded(kind.face, 0.25f + 0.25f * pulse));
    Shapes::Fill(sheet, cell, symbol, kind.face);
    // A shine sweeping down over the symbol.
    const float sweep = 6 + 44.0f * static_cast<float>(frame) / PowerUps::Frames;
    // The slanted stripe is clipped to the symbol, leaving the disc dark. On the middle column it
    // lies at sweep - 4, moving from 2 in frame 0 to 40.5 in frame 7.
    Shapes::Fill(sheet, cell,
                 Shapes::Within(symbol, Shapes::Capsule({0, sweep - 12}, {56, sweep + 4}, 3)),
                 sf::Color(255, 255, 255, 150));
    // Taking off a quarter turn starts the glint at the top of the rim, as y grows downwards.
    const sf::Vector2f glint =
        Middle + sf::Vector2f(std::cos(phase - Pi / 2), std::sin(phase - Pi / 2)) * (radius - 1);
    Shapes::Glow(sheet, cell, Glint(glint, 2), 4, sf::Color(255, 255, 255, 120));
    Shapes::Fill(sheet, cell, Glint(glint, 5), sf::Color(255, 255, 255, 230));
}

// The token's symbol moved from the token's middle to `at` and scaled.
Shapes::Distance Placed(const Shapes::Distance& symbol, sf::Vector2f at, float scale)
{
    // Takes the point back into the symbol's own frame, then multiplies the result by the scale so
    // that it remains a distance in pixels. At scale 1.6, a point 16 right of `at` reads the
    // symbol 10 right of its middle, and a distance of 1 there becomes 1.6.
    return [symbol, at, scale](sf::Vector2f p)
    { return symbol((p - at) / scale + Middle) * scale; };
}

// One frame of a pick-up, `t` from 0 (taken) to 1 (gone): the token's halo bursts into a
// ring that runs out, while its symbol swells, rises and fades, shedding glints.
void PickUpFlash(Canvas& sheet, const Kind& kind, sf::IntRect cell, float t)
{
    const sf::Vector2f centre(static_cast<float>(cell.width) / 2.0f,
                              static_cast<float>(cell.height) / 2.0f);
    const float fade = 1.0f - t;
    // Grows from 17 towards 47. The glints sit up to 6 further out and shrink to about 1, so they
    // stay within the 56 pixels between centre and cell edge.
    const float radius = PowerUps::TokenRadius + 30 * EaseOut(t);
    // The cube makes the central burst die away first: halfway through it is down to 0.125 while
    // the ring's glow is still at 0.4.
    Shapes::Glow(sheet, cell, Shapes::Ellipse(centre, 10, 10), 26,
                 Shapes::Faded(kind.halo, fade * fade * fade));
    Shapes::Glow(sheet, cell, Shapes::Ring(centre, radius, 1 + 3 * fade), 6,
                 Shapes::Faded(kind.halo, 0.8f * fade));
    Shapes::Fill(sheet, cell, Shapes::Ring(centre, radius, 0.6f + 1.6f * fade),
                 Shapes::Faded(Shapes::Mix(kind.halo, sf::Color::White, 0.5f), fade));
    constexpr int Glints = 8;
    for (int k = 0; k < Glints; ++k)
    {
        const float angle = 2.0f * Pi * (static_cast<float>(k) + 0.5f) / Glints;
        const sf::Vector2f at =
            centre + sf::Vector2f(std::cos(angle), std::sin(angle)) * (radius + 6 * EaseOut(t));
        Shapes::Fill(sheet, cell, Glint(at, 1 + 4 * fade), Shapes::Faded(sf::Color::White, fade));
    }
    const Shapes::Distance symbol =
        Placed(kind.symbol(), centre - sf::Vector2f(0, 16 * EaseOut(t)), 1.0f + 0.6f * EaseOut(t));
    const float shown = std::pow(fade, 1.5f);
    Shapes::Glow(sheet, cell, symbol, 5, Shapes::Faded(kind.halo, 0.8f * shown));
    Shapes::Fill(sheet, cell, symbol, Shapes::Faded(kind.face, shown));
}

bool WritePickUp(const fs::path& content, const Kind& kind)
{
    const int size = PowerUps::PickUpSize;
    Canvas sheet(size * PowerUps::PickUpFrames, size);
    // The drawn frames run from t = 0 to 10/11. The twelfth would be t = 1, where nothing shows,
    // so it is left untouched.
    const int drawn = PowerUps::PickUpFrames - 1;
    for (int frame = 0; frame < drawn; ++frame)
    {
        PickUpFlash(sheet, kind, sf::IntRect(frame * size, 0, size, size),
                    static_cast<float>(frame) / static_cast<float>(drawn));
    }
    const std::string name = kind.pickUp;
    // The animation is filed under the same name as the picture's key. Each step runs only if the
    // one before it succeeded.
    return sheet.Save((content / "Gfx" / kind.pickUpPicture).string()) &&
           AnimationSheet::Write(content / "Animations" / (name + ".xml"),
                                 AnimationSheet::Line(name, 0, 0, PowerUps::PickUpFrames,
                                                      PowerUps::PickUpFrames, size, size, 40,
                                                      false)) &&
           WavWriter::Write((content / "SFX" / kind.pickUpSound).string(), kind.sound());
}

bool Mask(const fs::path& file)
{
    Canvas mask(PowerUps::MaskSize, PowerUps::MaskSize, sf::Color::White);
    const float middle = PowerUps::MaskSize / 2.0f;
    for (int y = 0; y < PowerUps::MaskSize; ++y)
    {
        for (int x = 0; x < PowerUps::MaskSize; ++x)
        {
            // The limit is 20 - 1.5 = 18.5 pixels. Measuring from pixel centres keeps the disc
            // symmetrical about the mask's middle.
            if (std::hypot(Geometry::PixelCentre(x) - middle, Geometry::PixelCentre(y) - middle) <
                middle - 1.5f)
            {
                mask.Rectangle(x, y, 1, 1, sf::Color::Black);
            }
        }
    }
    return mask.Save(file.string());
}

bool WriteKind(const fs::path& content, const Kind& kind)
{
    Canvas sheet(PowerUps::FrameSize * PowerUps::Frames, PowerUps::FrameSize);
    for (int frame = 0; frame < PowerUps::Frames; ++frame)
    {
        Token(sheet, kind, frame);
    }
    const std::string alias = kind.alias;
    return sheet.Save((content / "Gfx" / kind.picture).string()) &&
           Mask(content / "Gfx" / kind.mask) &&
           AnimationSheet::Write(content / "Animations" / (alias + ".xml"),
                                 AnimationSheet::Line(alias + "_SSW", 0, 0, PowerUps::Frames,
                                                      PowerUps::Frames, PowerUps::FrameSize,
                                                      PowerUps::FrameSize, 70, true));
}

// Values follow the field order of Kind. A new row is enough to add a kind to both lists and to
// have its files written.
const Kind Kinds[] = {
    {"powerup_strength", "PowerUpStrength.png", "PowerUpStrengthMask.png", Bolt,
     sf::Color(255, 234, 70), sf::Color(110, 240, 60), "pickup_strength", "PickUpStrength.png",
     "PickUpStrength.wav", PickUpSounds::Energy},
    {"powerup_speed", "PowerUpSpeed.png", "PowerUpSpeedMask.png", Chevrons,
     sf::Color(120, 240, 255), sf::Color(30, 190, 255), "pickup_speed", "PickUpSpeed.png",
     "PickUpSpeed.wav", PickUpSounds::Speed},
    {"powerup_damage", "PowerUpDamage.png", "PowerUpDamageMask.png", Crosshair,
     sf::Color(255, 160, 60), sf::Color(255, 50, 40), "pickup_damage", "PickUpDamage.png",
     "PickUpDamage.wav", PickUpSounds::Damage},
};
} // namespace

bool PowerUps::Write(const fs::path& content)
{
    // Opening does not create the Lists folder, so it must exist already. Binary mode keeps the
    // line ends as plain '\n' on Windows too.
    std::ofstream list(content / "Lists/PowerUps.txt", std::ios::binary);
    for (const Kind& kind : Kinds)
    {
        list << kind.alias << " Content/Gfx/" << kind.picture << '\n'
             << kind.alias << "_mask Content/Gfx/" << kind.mask << '\n'
             << kind.pickUp << " Content/Gfx/" << kind.pickUpPicture << '\n';
    }
    // A list that could not be opened or written to leaves this false, and then no pictures,
    // animations or sounds are made.
    bool ok = static_cast<bool>(list);
    for (const Kind& kind : Kinds)
    {
        ok = ok && WriteKind(content, kind) && WritePickUp(content, kind);
    }
    return ok;
}

// Reads only the table, so it can be called before or without Write.
std::string PowerUps::SoundList()
{
    std::string lines;
    for (const Kind& kind : Kinds)
    {
        lines += std::string(kind.pickUp) + " Content/SFX/" + kind.pickUpSound + '\n';
    }
    return lines;
}
