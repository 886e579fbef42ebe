// The bits of a picture that collision maps test, made once from its pixels.
#include "Core/CollisionMask.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

namespace
{
sf::Image Picture(unsigned width, unsigned height, sf::Color colour)
{
    sf::Image picture;
    picture.create(width, height, colour);
    return picture;
}

// A pixel is solid for the first of a pair when its red is 0, and for the second when its green
// and blue are both 0. There is no threshold: (1, 0, 0) is already empty for the first, yet solid
// for the second. Alpha changes nothing, so transparent black is solid on both sides.
TEST(CollisionMask, TheFirstOfAPairReadsRedTheSecondGreenAndBlueAlphaNeither)
{
    struct Case
    {
        sf::Color colour;
        bool solidAsFirst;
        bool solidAsSecond;
    };
    const Case cases[] = {
        {sf::Color::Black, true, true},
        {sf::Color::White, false, false},
        {sf::Color::Red, false, true},
        {sf::Color::Green, true, false},
        {sf::Color::Blue, true, false},
        {sf::Color(0, 0, 0, 0), true, true},
        {sf::Color(1, 0, 0), false, true},
        {sf::Color(0, 1, 0), true, false},
        {sf::Color(0, 0, 1, 255), true, false},
        {sf::Color(255, 255, 255, 0), false, false},
        {sf::Color(128, 128, 128), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "colour " << c.colour.toInteger());
        // Wide enough for several bytes a row; the pixel sits in the middle of the second.
        sf::Image picture = Picture(21, 3, sf::Color::White);
        picture.setPixel(11, 1, c.colour);
        const CollisionMask mask(picture);
        ASSERT_EQ(mask.Size(), sf::Vector2u(21, 3));
        EXPECT_EQ(mask.SolidAsFirst(11, 1), c.solidAsFirst);
        EXPECT_EQ(mask.SolidAsSecond(11, 1), c.solidAsSecond);
        // The white neighbours to the left, right, above and below must stay empty, which catches
        // a bit shifted by one or written to the wrong row.
        EXPECT_FALSE(mask.SolidAsFirst(10, 1) || mask.SolidAsSecond(12, 1));
        EXPECT_FALSE(mask.SolidAsFirst(11, 0) || mask.SolidAsSecond(11, 2));
    }
}

TEST(CollisionMask, KeepsItsBitsOnceWhenBothSidesReadThemAlike)
{
    sf::Image blackAndWhite = Picture(70, 5, sf::Color::White);
    // Pixel 69 lies in the ninth byte of its row, past the first 64 bits.
    blackAndWhite.setPixel(69, 4, sf::Color::Black);
    const CollisionMask alike(blackAndWhite);
    // Compares pointers, not contents: equal means that both sides share one set of rows. A single
    // red pixel, solid on one side only, is enough to need two.
    EXPECT_EQ(alike.RowsAsFirst(), alike.RowsAsSecond());
    EXPECT_TRUE(alike.SolidAsSecond(69, 4));

    sf::Image coloured = blackAndWhite;
    coloured.setPixel(3, 2, sf::Color::Red);
    const CollisionMask apart(coloured);
    EXPECT_NE(apart.RowsAsFirst(), apart.RowsAsSecond());
    EXPECT_TRUE(apart.SolidAsSecond(3, 2));
    EXPECT_FALSE(apart.SolidAsFirst(3, 2));
}

TEST(CollisionMask, RowsLeaveSpareBytesForWholeWordReads)
{
    for (unsigned width : {1u, 8u, 9u, 64u, 65u})
    {
        SCOPED_TRACE(width);
        const CollisionMask mask(Picture(width, 2, sf::Color::Black));
        // A row needs its pixel bytes and 7 more, so that an 8-byte read may start at any pixel
        // byte. At width 9 that is 2 + 7 = 9 bytes: a read from byte 1 ends at byte 8, the last
        // one.
        ASSERT_GE(mask.Stride(), static_cast<int>((width + 7) / 8 + 7));
        // The spare bytes after the first row's pixels read as empty.
        const std::uint8_t* row = mask.RowsAsFirst();
        for (int byte = static_cast<int>((width + 7) / 8); byte < mask.Stride(); ++byte)
        {
            EXPECT_EQ(row[byte], 0) << byte;
        }
        // The last pixel of the second row is found only if rows are stepped by the stride, not by
        // the width.
        EXPECT_TRUE(mask.SolidAsFirst(width - 1, 1));
    }
}

TEST(CollisionMask, ReadsOutsideItAreEmpty)
{
    const CollisionMask mask(Picture(3, 2, sf::Color::Black));
    // 3 and 2 are the first x and y past the edge of a 3 x 2 mask; a default mask has no inside at
    // all.
    EXPECT_FALSE(mask.SolidAsFirst(3, 0));
    EXPECT_FALSE(mask.SolidAsSecond(0, 2));
    const CollisionMask empty;
    EXPECT_EQ(empty.Size(), sf::Vector2u(0, 0));
    EXPECT_FALSE(empty.SolidAsFirst(0, 0));
}

// Black is solid on both sides, red only as second, cyan only as first and white on neither. The
// shades are lost: (200, 0, 0) shows as full red and (0, 9, 9) as full cyan.
TEST(CollisionMask, ShowsAsBlackWhiteRedAndCyan)
{
    sf::Image picture = Picture(4, 1, sf::Color::White);
    picture.setPixel(0, 0, sf::Color(0, 0, 0, 0));
    picture.setPixel(1, 0, sf::Color(200, 0, 0));
    picture.setPixel(2, 0, sf::Color(0, 9, 9));
    const sf::Image shown = CollisionMask(picture).ToImage();
    ASSERT_EQ(shown.getSize(), sf::Vector2u(4, 1));
    EXPECT_EQ(shown.getPixel(0, 0), sf::Color::Black);
    EXPECT_EQ(shown.getPixel(1, 0), sf::Color::Red);
    EXPECT_EQ(shown.getPixel(2, 0), sf::Color::Cyan);
    EXPECT_EQ(shown.getPixel(3, 0), sf::Color::White);
}
} // namespace
