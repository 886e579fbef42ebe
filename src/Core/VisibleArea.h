#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <vector>

namespace sf
{
class Image;
}

// Where a picture is not wholly transparent, in blocks of a few pixels: what a sprite cut
// from it needs to know to leave out the clear margins of its frame. The software renderer
// pays for every pixel a sprite covers, transparent or not, and the game's effect frames are
// mostly margin. Kept in a five-hundredth of the memory of the picture's colours.
class VisibleArea
{
public:
    static constexpr int Block = 4;

    // A picture with nothing visible (of 0 x 0 pixels).
    VisibleArea() = default;
    explicit VisibleArea(const sf::Image& picture);
    // A picture of `size` with nothing visible yet; AddRows shows it a band at a time.
    explicit VisibleArea(sf::Vector2u size);
    // Rows of 8-bit red, green, blue and alpha from `firstRow` on.
    void AddRows(const std::uint8_t* colours, unsigned firstRow, unsigned rowCount);

    // The smallest part of `frame` outside which a sprite of the frame leaves every pixel
    // as it was, filtered or not: the visible pixels with one pixel of room (a filtered
    // pixel mixes its neighbours, also those just outside the frame). Empty (0 x 0) when
    // the whole frame is clear.
    sf::IntRect Within(const sf::IntRect& frame) const;
    // The same for a whole picture that is mostly clear, as a few rectangles that never
    // overlap instead of one that would hold everything between its visible parts: the
    // visible blocks and those around them, row by row, rows of the same extent one under
    // the other joined.
    std::vector<sf::IntRect> Pieces() const;

private:
    bool Visible(int blockX, int blockY) const;

    sf::Vector2i pixelSize;
    sf::Vector2i blocks;
    std::vector<std::uint8_t> visible; // one byte a block, row after row
};
