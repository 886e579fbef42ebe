#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <vector>

namespace sf
{
class Image;
}

// Which pixels of a picture are solid to the pixel test, one bit each: all that collision
// maps need of a picture, kept in a sixteenth of the memory of its colours (or less).
// The first map of a pair counts a pixel as solid when its red is 0, the second when its
// green and blue are, so pure black counts for both; alpha never counts. A picture whose
// pixels count the same both ways, as masks drawn in black and white do, keeps its bits once.
class CollisionMask
{
public:
    // An empty mask of 0 x 0 pixels.
    CollisionMask() = default;
    explicit CollisionMask(const sf::Image& picture);
    // The mask of a picture of `pixels` made a band of rows at a time: nothing is solid
    // until AddRows shows the rows, and Finish ends it.
    explicit CollisionMask(sf::Vector2u pixels);
    // Rows of 8-bit red, green, blue and alpha from `firstRow` on.
    void AddRows(const std::uint8_t* colours, unsigned firstRow, unsigned rowCount);
    void Finish() { ShareWhenAlike(); }

    // The pixels of `frame`; where the frame leaves this mask, solid to neither side.
    CollisionMask Cut(const sf::IntRect& frame) const;

    sf::Vector2u Size() const { return size; }
    bool SolidAsFirst(unsigned x, unsigned y) const { return Bit(RowsAsFirst(), x, y); }
    bool SolidAsSecond(unsigned x, unsigned y) const { return Bit(RowsAsSecond(), x, y); }

    // The bits row after row, for the pixel test: Stride() bytes a row, pixel x in bit
    // x % 8 of byte x / 8, each row followed by spare zero bytes so that 64 bits can be
    // read from any of its bytes.
    int Stride() const { return stride; }
    const std::uint8_t* RowsAsFirst() const { return first.data(); }
    const std::uint8_t* RowsAsSecond() const
    {
        return second.empty() ? first.data() : second.data();
    }

    // The mask as a picture (to look at): black where solid to both sides, white where to
    // neither, red where only to the second and cyan where only to the first.
    sf::Image ToImage() const;

private:
    CollisionMask(sf::Vector2u pixels, bool twoWays);

    bool Bit(const std::uint8_t* rows, unsigned x, unsigned y) const;
    std::size_t ByteOf(unsigned x, unsigned y) const;
    // Drops the second set of bits when it equals the first.
    void ShareWhenAlike();

    sf::Vector2u size;
    int stride = 0;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second; // empty: the same as `first`
};
