/*
 * Checks how the visible pixels of a picture are boxed in, both as one rectangle inside a given
 * frame and as separate pieces over the whole picture. The expected rectangles come from blocks of
 * 4 x 4 pixels, widened by one pixel because filtering mixes in neighbours. Clear makes most of
 * the 40 x 24 pictures, and NearVisible tells pixel by pixel, without any blocks, what the pieces
 * must cover.
 */
#include "Core/VisibleArea.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
// A clear 40 x 24 picture with a few visible pixels.
sf::Image Clear(std::initializer_list<sf::Vector2u> visible)
{
    sf::Image picture;
    picture.create(40, 24, sf::Color(200, 100, 50, 0));
    for (const sf::Vector2u at : visible)
    {
        // An alpha of 1 is the faintest a pixel can be without being clear, and it must still
        // count as visible.
        picture.setPixel(at.x, at.y, sf::Color(0, 0, 0, 1));
    }
    return picture;
}

TEST(VisibleArea, KeepsEveryVisiblePixelOfTheFrameWithOnePixelOfRoom)
{
    struct Case
    {
        const char* name;
        sf::Image picture;
        sf::IntRect frame;
        sf::IntRect expected;
    };
    // With two pixels the blocks span (12, 8) to (31, 23). One pixel of room makes that 11 to 32
    // across, 22 wide, but downwards it stops at the picture's last row, 23, so the height is 17
    // and not 18.
    const Case cases[] = {
        {"all clear", Clear({}), {0, 0, 40, 24}, {}},
        // Pixel (13, 9) lies in the block from (12, 8) to (15, 11).
        {"one pixel", Clear({{13, 9}}), {0, 0, 40, 24}, {11, 7, 6, 6}},
        {"two blocks apart", Clear({{13, 9}, {30, 20}}), {0, 0, 40, 24}, {11, 7, 22, 17}},
        {"room cut at the frame", Clear({{13, 9}}), {12, 8, 8, 8}, {12, 8, 5, 5}},
        {"visible only outside the frame", Clear({{30, 20}}), {0, 0, 20, 12}, {}},
        // A filtered edge pixel mixes in the neighbour's first column.
        {"neighbour just outside", Clear({{20, 5}}), {0, 0, 20, 12}, {19, 3, 1, 6}},
        {"whole frame visible", sf::Image(), {0, 0, 40, 24}, {0, 0, 40, 24}},
        {"frame beyond the picture", Clear({{13, 9}}), {100, 100, 8, 8}, {}},
        {"frame without pixels", Clear({{13, 9}}), {13, 9, 0, 4}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sf::Image picture = c.picture;
        // A picture without a size stands for a fully opaque one in the table above.
        if (picture.getSize().x == 0)
        {
            picture.create(40, 24, sf::Color(1, 2, 3, 255));
        }
        EXPECT_EQ(VisibleArea(picture).Within(c.frame), c.expected);
    }
}

// Whether a filtered pixel at (x, y) can mix in a visible pixel.
bool NearVisible(const sf::Image& picture, int x, int y)
{
    for (int ny = y - 1; ny <= y + 1; ++ny)
    {
        for (int nx = x - 1; nx <= x + 1; ++nx)
        {
            // The bounds come first: sf::Image does not check coordinates, and a negative one
            // would turn into a huge unsigned number.
            if (nx >= 0 && ny >= 0 && nx < static_cast<int>(picture.getSize().x) &&
                ny < static_cast<int>(picture.getSize().y) &&
                picture.getPixel(static_cast<unsigned>(nx), static_cast<unsigned>(ny)).a != 0)
            {
                return true;
            }
        }
    }
    return false;
}

TEST(VisibleArea, PiecesCoverEveryPixelNearAVisibleOneOnceAndLeaveTheClearRestOut)
{
    struct Case
    {
        const char* name;
        sf::Image picture;
        // An upper limit, not an exact count. It keeps a single piece over all 960 pixels from
        // passing where most of the picture is clear.
        int mostPixelsCovered;
    };
    sf::Image whole;
    whole.create(40, 24, sf::Color::White);
    const Case cases[] = {
        {"all clear", Clear({}), 0},
        {"scattered posts", Clear({{1, 1}, {13, 9}, {14, 10}, {30, 20}, {39, 23}, {5, 20}}), 480},
        // Two runs of blocks of different widths, one under the other.
        {"steps", Clear({{4, 4}, {5, 4}, {6, 4}, {10, 8}, {4, 8}}), 300},
        {"all visible", whole, 40 * 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<sf::IntRect> pieces = VisibleArea(c.picture).Pieces();
        int covered = 0;
        for (int y = 0; y < 24; ++y)
        {
            for (int x = 0; x < 40; ++x)
            {
                // A rectangle does not contain its right and bottom edges, so pieces that lie side
                // by side share no pixel.
                const auto holds = [&](const sf::IntRect& piece) { return piece.contains(x, y); };
                const auto times = std::count_if(pieces.begin(), pieces.end(), holds);
                // A see-through pixel held by two pieces would be blended twice when they are
                // drawn.
                EXPECT_LE(times, 1) << x << ", " << y;
                if (NearVisible(c.picture, x, y))
                {
                    EXPECT_EQ(times, 1) << x << ", " << y;
                }
                covered += static_cast<int>(times);
            }
        }
        EXPECT_LE(covered, c.mostPixelsCovered);
    }
}
} // namespace
