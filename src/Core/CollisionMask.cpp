/*
 * Packs a picture's pixels into two sets of bits, one for each way of being solid, and cuts
 * smaller masks or a viewable picture from them. AddRows writes to both sets, so it has to come
 * before Finish, which may empty the second. From then on an empty second set stands for the
 * first.
 */
#include "Core/CollisionMask.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>

namespace
{
// Spare bytes after each row: a 64-bit read from the row's last byte stays inside it.
constexpr unsigned SpareBytes = 7;
} // namespace

// The row length is rounded up to whole bytes before the spare ones are added: 10 pixels need (10
// + 7) / 8 = 2 bytes, so the stride is 9. Members are initialised in declaration order, so stride
// is ready when first is sized by it.
CollisionMask::CollisionMask(sf::Vector2u pixels, bool twoWays)
    : size(pixels), stride(static_cast<int>((pixels.x + 7) / 8 + SpareBytes)),
      first(static_cast<std::size_t>(stride) * pixels.y), second(twoWays ? first.size() : 0)
{
}

CollisionMask::CollisionMask(const sf::Image& picture) : CollisionMask(picture.getSize())
{
    AddRows(picture.getPixelsPtr(), 0, size.y);
    Finish();
}

CollisionMask::CollisionMask(sf::Vector2u pixels) : CollisionMask(pixels, true) {}

// The colours start at the band's own first row, four bytes a pixel. Bits are only set, never
// cleared, and the band must lie within the mask's height.
void CollisionMask::AddRows(const std::uint8_t* colours, unsigned firstRow, unsigned rowCount)
{
    const std::uint8_t* pixel = colours;
    for (unsigned y = firstRow; y < firstRow + rowCount; ++y)
    {
        std::uint8_t* rowFirst = first.data() + ByteOf(0, y);
        std::uint8_t* rowSecond = second.data() + ByteOf(0, y);
        for (unsigned x = 0; x < size.x; ++x, pixel += 4)
        {
            const auto bit = static_cast<std::uint8_t>(1u << (x % 8));
            if (pixel[0] == 0)
            {
                rowFirst[x / 8] |= bit;
            }
            if ((pixel[1] | pixel[2]) == 0)
            {
                rowSecond[x / 8] |= bit;
            }
        }
    }
}

CollisionMask CollisionMask::Cut(const sf::IntRect& frame) const
{
    const sf::Vector2u cutSize(static_cast<unsigned>(std::max(frame.width, 0)),
                               static_cast<unsigned>(std::max(frame.height, 0)));
    CollisionMask cut(cutSize, !second.empty());
    // Only the part of the frame that lies on this mask is copied; the sums are taken
    // wide, as a frame far off the mask can sit near the int range's end.
    const long long left = std::max<long long>(frame.left, 0);
    const long long top = std::max<long long>(frame.top, 0);
    // A frame with left -2 and width 5 copies x 0 to 2 into columns 2 to 4 of the cut, leaving
    // columns 0 and 1 clear. A frame wholly outside gives an empty range, so nothing is copied.
    const long long right =
        std::min<long long>(frame.left + static_cast<long long>(cutSize.x), size.x);
    const long long bottom =
        std::min<long long>(frame.top + static_cast<long long>(cutSize.y), size.y);
    for (long long y = top; y < bottom; ++y)
    {
        for (long long x = left; x < right; ++x)
        {
            const auto from = static_cast<unsigned>(x);
            const auto to = static_cast<unsigned>(x - frame.left);
            const std::size_t byteFrom = ByteOf(from, static_cast<unsigned>(y));
            const std::size_t byteTo = cut.ByteOf(to, static_cast<unsigned>(y - frame.top));
            const auto bitFrom = static_cast<unsigned>(from % 8);
            const auto bitTo = static_cast<std::uint8_t>(1u << (to % 8));
            if ((first[byteFrom] >> bitFrom) & 1u)
            {
                cut.first[byteTo] |= bitTo;
            }
            if (!second.empty() && ((second[byteFrom] >> bitFrom) & 1u))
            {
                cut.second[byteTo] |= bitTo;
            }
        }
    }
    // The two sets may differ elsewhere in the mask yet agree within this frame.
    cut.ShareWhenAlike();
    return cut;
}

sf::Image CollisionMask::ToImage() const
{
    sf::Image picture;
    picture.create(size.x, size.y, sf::Color::White);
    for (unsigned y = 0; y < size.y; ++y)
    {
        for (unsigned x = 0; x < size.x; ++x)
        {
            const sf::Uint8 red = SolidAsFirst(x, y) ? 0 : 255;
            const sf::Uint8 greenBlue = SolidAsSecond(x, y) ? 0 : 255;
            picture.setPixel(x, y, sf::Color(red, greenBlue, greenBlue));
        }
    }
    return picture;
}

bool CollisionMask::Bit(const std::uint8_t* rows, unsigned x, unsigned y) const
{
    // Without this check an x past the width would read spare bits or the next row.
    if (x >= size.x || y >= size.y)
    {
        return false;
    }
    return (rows[ByteOf(x, y)] >> (x % 8)) & 1u;
}

std::size_t CollisionMask::ByteOf(unsigned x, unsigned y) const
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + x / 8;
}

void CollisionMask::ShareWhenAlike()
{
    if (second == first)
    {
        // Assigning a new vector gives the memory back, where clear would keep the capacity.
        second = std::vector<std::uint8_t>();
    }
}
