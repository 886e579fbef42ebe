// The join card as drawn: every module of its QR code whole pixels of pure dark or light with
// the quiet zone round it at any window size, and nothing of the card beyond its place.
#include "gui/JoinCard.h"

#include "gui/QrGrid.h"
#include "phones/PhoneRoom.h"
#include "support/ContentFixtures.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

namespace
{
// The tests tell drawn pixels from bare ones by comparing with this colour, so whatever is drawn
// must not use it, or its pixels would count as untouched.
const sf::Color Backing(90, 60, 120);

// `drawing` into a target of `width` × `height` pixels showing the whole 1920 × 1080 view.
template <typename Drawing> sf::Image DrawnAt(unsigned width, unsigned height, Drawing drawing)
{
    sf::RenderTexture canvas;
    EXPECT_TRUE(canvas.create(width, height));
    // The view stays 1920 × 1080 units whatever the pixel size, so the drawing code is handed the
    // same coordinates and only the scale changes: 1280 pixels across give 2/3 of a pixel a unit.
    canvas.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 1920.0f, 1080.0f)));
    canvas.clear(Backing);
    drawing(canvas);
    // A render texture has to be finished with display() before its pixels are read back.
    canvas.display();
    return canvas.getTexture().copyToImage();
}

QrGrid CodeOf(const std::string& text)
{
    const PhoneRoom::QrCode code = PhoneRoom::Encode(text);
    return QrGrid(code.size, code.dark);
}

TEST(QrGrid, TakesOnlyAWholeSquareOfModules)
{
    const QrGrid two(2, {true, false, false, true});
    EXPECT_EQ(two.Size(), 2);
    // The span counts the quiet zone on both sides of the modules.
    EXPECT_EQ(two.Span(), 2 + 2 * QrGrid::QuietZone);
    EXPECT_TRUE(two.DarkAt(0, 0));
    EXPECT_FALSE(two.DarkAt(1, 0));
    EXPECT_FALSE(two.DarkAt(0, 1));
    EXPECT_TRUE(two.DarkAt(1, 1));
    // One step past each of the four edges. The drawing test below leans on this, since it asks
    // for modules at negative places and expects light there.
    for (const auto& [column, row] : {std::pair{-1, 0}, {0, -1}, {2, 1}, {1, 2}})
    {
        EXPECT_FALSE(two.DarkAt(column, row)) << column << ", " << row;
    }
    // Eight modules cannot fill 3 × 3, and zero has none to show. The size -2 squares to 4, which
    // matches its list's length, so a check of the count alone would let it through.
    const std::pair<int, std::vector<bool>> broken[] = {
        {3, std::vector<bool>(8, true)}, {0, {}}, {-2, std::vector<bool>(4, true)}};
    for (const auto& [size, dark] : broken)
    {
        const QrGrid grid(size, dark);
        EXPECT_EQ(grid.Size(), 0) << size;
        EXPECT_EQ(grid.Span(), 0) << size;
        EXPECT_FALSE(grid.DarkAt(0, 0)) << size;
    }
}

struct WindowCase
{
    unsigned width;
    unsigned height;
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c)
{
    return out << c.width << " x " << c.height;
}

class QrGridDrawing : public ::testing::TestWithParam<WindowCase>
{
};

// Every pixel of the square is the colour of the module it lies in, the quiet zone light:
// modules of equal whole pixels, which a phone's camera reads off any window.
TEST_P(QrGridDrawing, EveryModuleIsWholePixelsOfDarkOrLightInsideItsQuietZone)
{
    const QrGrid qr = CodeOf("http://192.168.100.200:7777/?code=0427");
    // The smallest QR code has 21 modules a side. An empty grid has a span of 0, and stopping here
    // keeps the remainder below from dividing by it.
    ASSERT_GT(qr.Size(), 20);
    const sf::FloatRect room(1670.0f, 314.0f, 232.0f, 232.0f);
    sf::FloatRect drawn;
    const sf::Image picture =
        DrawnAt(GetParam().width, GetParam().height,
                [&](sf::RenderTarget& target)
                {
                    drawn = qr.Draw(target, room);
                    // Where the square went, in the target's pixels.
                    const sf::Vector2i corner = target.mapCoordsToPixel({drawn.left, drawn.top});
                    // The corner is turned into pixels here, while the target and its view exist,
                    // but the width stays in view units until it is scaled below.
                    drawn.left = static_cast<float>(corner.x);
                    drawn.top = static_cast<float>(corner.y);
                });
    // One scale serves both axes because the window sizes under test share the view's 16:9 shape.
    const float pixelsPerUnit = static_cast<float>(GetParam().width) / 1920.0f;
    const int side = static_cast<int>(std::lround(drawn.width * pixelsPerUnit));
    ASSERT_EQ(side % qr.Span(), 0) << "whole pixels a module: " << side;
    const int module = side / qr.Span();
    // A side of 0 would pass the remainder check, and the loop below divides by the module's size.
    ASSERT_GE(module, 1);
    EXPECT_LE(drawn.width, room.width + 0.01f);
    // One more pixel a module must overflow the room. At 800 pixels wide the room is 232 × 800 /
    // 1920, about 96.7 pixels; a span of 33, say, would need modules of 2 pixels, as 66 fits and
    // 99 does not.
    EXPECT_GT(static_cast<float>((module + 1) * qr.Span()), room.width * pixelsPerUnit)
        << "modules as large as the room allows";
    const int left = static_cast<int>(drawn.left);
    const int top = static_cast<int>(drawn.top);
    int wrong = 0;
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            // Whole division finds the module a pixel lies in, counted from the square's edge.
            // Taking off the quiet zone makes the grid's own first module 0, and pixels in the
            // zone fall outside the grid, where DarkAt answers false.
            const bool dark =
                qr.DarkAt(x / module - QrGrid::QuietZone, y / module - QrGrid::QuietZone);
            const sf::Color shown =
                picture.getPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(top + y));
            wrong += shown != (dark ? QrGrid::Dark : QrGrid::Light);
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels unlike their module, of " << side * side;
    // Just outside the square the target is as it was.
    EXPECT_EQ(picture.getPixel(static_cast<unsigned>(left - 1), static_cast<unsigned>(top)),
              Backing);
    EXPECT_EQ(picture.getPixel(static_cast<unsigned>(left + side), static_cast<unsigned>(top)),
              Backing);
}

// The scales are 1, 2/3, 1/2 and 5/12 of a pixel a unit, so the module size has to be rounded to
// whole pixels under fractional scales too.
INSTANTIATE_TEST_SUITE_P(WindowSizes, QrGridDrawing,
                         ::testing::Values(WindowCase{1920, 1080}, WindowCase{1280, 720},
                                           WindowCase{960, 540}, WindowCase{800, 450}));

TEST(QrGridDrawing, AnEmptyGridDrawsNothing)
{
    const QrGrid empty(0, {});
    // Starts out non-zero, so the check below shows that Draw really returned an empty rectangle.
    sf::FloatRect drawn(1.0f, 1.0f, 1.0f, 1.0f);
    const sf::Image picture =
        DrawnAt(480, 270,
                [&](sf::RenderTarget& target)
                { drawn = empty.Draw(target, sf::FloatRect(0.0f, 0.0f, 1920.0f, 1080.0f)); });
    EXPECT_EQ(drawn.width, 0.0f);
    // A sample on a 9-pixel lattice, 54 × 30 points, is enough to notice a square drawn over the
    // whole view.
    for (unsigned y = 0; y < 270; y += 9)
    {
        for (unsigned x = 0; x < 480; x += 9)
        {
            ASSERT_EQ(picture.getPixel(x, y), Backing) << x << ", " << y;
        }
    }
}

struct CardCase
{
    std::string address;
    std::string joinCode;
};

std::ostream& operator<<(std::ostream& out, const CardCase& c)
{
    return out << c.address << " code " << c.joinCode;
}

class JoinCardLayout : public ::testing::TestWithParam<CardCase>
{
protected:
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor,
    // hence EXPECT.
    JoinCardLayout() { EXPECT_TRUE(font.loadFromFile(SystemFont())); }
    sf::Font font;
};

// Whatever the address, the card writes it whole, and nothing it draws strays out of its
// place beside the yard.
TEST_P(JoinCardLayout, WritesTheAddressAndCodeInsideItsPlace)
{
    const CardCase& c = GetParam();
    const JoinCard card(&font, CodeOf(c.address + "?code=" + c.joinCode), c.address, c.joinCode);
    EXPECT_EQ(card.AddressShown(), c.address);
    EXPECT_EQ(card.CodeShown(), "Code " + c.joinCode);

    const sf::Image picture =
        DrawnAt(1920, 1080, [&](sf::RenderTarget& target) { card.Draw(target); });
    const sf::FloatRect& place = JoinCard::Place;
    int strays = 0;
    int inside = 0;
    for (unsigned y = 0; y < 1080; ++y)
    {
        for (unsigned x = 0; x < 1920; ++x)
        {
            // The canvas has one pixel a unit, and testing a pixel's centre settles which side of
            // the border it belongs to.
            const bool within =
                place.contains(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const bool changed = picture.getPixel(x, y) != Backing;
            strays += changed && !within;
            inside += changed && within;
        }
    }
    EXPECT_EQ(strays, 0) << "pixels drawn outside the card's place";
    // Pixels can be counted against the area only at one pixel a unit. A rounded corner or a gap
    // showing the backing would make the count fall short.
    EXPECT_EQ(inside, static_cast<int>(place.width * place.height)) << "the card is solid";
}

// The second address is as long as a dotted IPv4 address with a port can be, and the code 0000
// shows that leading zeros survive. The last has no scheme or port to split at.
INSTANTIATE_TEST_SUITE_P(Addresses, JoinCardLayout,
                         ::testing::Values(CardCase{"http://192.168.1.20:7777/", "1234"},
                                           CardCase{"http://255.255.255.255:65535/", "0000"},
                                           CardCase{"http://10.0.0.2:7796/", "9876"},
                                           CardCase{"http://127.0.0.1:7777/", "5555"},
                                           CardCase{"a-very-long-address-without-the-usual-parts",
                                                    "1111"}));

TEST(JoinCardLayout, StandsInTheRightMarginOfTheField)
{
    const sf::FloatRect& place = JoinCard::Place;
    EXPECT_GT(place.left, 1650.0f) << "beyond the yard's frame";
    EXPECT_LE(place.left + place.width, 1920.0f);
    EXPECT_GE(place.top, 0.0f);
    EXPECT_LE(place.top + place.height, 1080.0f);
    const sf::FloatRect& qr = JoinCard::QrPlace;
    EXPECT_TRUE(place.contains(qr.left, qr.top));
    // contains() leaves out the right and bottom edges, so the code's far corner must lie strictly
    // inside the card.
    EXPECT_TRUE(place.contains(qr.left + qr.width, qr.top + qr.height));
}
} // namespace
