/*
 * Reduces a picture to a grid of flags, one for each block of Block x Block pixels, set where a
 * pixel of the block has an alpha above zero. The size constructor lays out the grid, AddRows
 * marks it, and Within and Pieces then search it without changing it. Their answers hold only for
 * the rows added so far, so all rows must be in before a clear result means a clear picture. Both
 * search in blocks but answer in pixels of the picture.
 */
#include "Core/VisibleArea.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>

VisibleArea::VisibleArea(const sf::Image& picture) : VisibleArea(picture.getSize())
{
    AddRows(picture.getPixelsPtr(), 0, picture.getSize().y);
}

VisibleArea::VisibleArea(sf::Vector2u size)
{
    // Rounded up, so that a partial block at the right or bottom edge counts too: 10 pixels across
    // make (10 + 3) / 4 = 3 blocks.
    blocks = sf::Vector2i(static_cast<int>((size.x + Block - 1) / Block),
                          static_cast<int>((size.y + Block - 1) / Block));
    pixelSize = sf::Vector2i(static_cast<int>(size.x), static_cast<int>(size.y));
    visible.assign(static_cast<std::size_t>(blocks.x) * static_cast<std::size_t>(blocks.y), 0);
}

// `colours` points at the first row of the band, not of the picture, with rows packed at four
// bytes a pixel. Flags are only ever set here, so bands may come in any order and a block split
// between two bands gathers from both. Nothing checks the range: firstRow + rowCount must not
// exceed the picture's height.
void VisibleArea::AddRows(const std::uint8_t* colours, unsigned firstRow, unsigned rowCount)
{
    const auto width = static_cast<unsigned>(pixelSize.x);
    for (unsigned row = 0; row < rowCount; ++row)
    {
        const unsigned y = firstRow + row;
        std::uint8_t* blockRow = visible.data() + static_cast<std::size_t>(y / Block) *
                                                      static_cast<std::size_t>(blocks.x);
        const std::uint8_t* alpha = colours + static_cast<std::size_t>(row) * width * 4 + 3;
        for (unsigned x = 0; x < width; ++x, alpha += 4)
        {
            if (*alpha != 0)
            {
                blockRow[x / Block] = 1;
            }
        }
    }
}

// Both indexes must lie inside the grid; callers clamp them first.
bool VisibleArea::Visible(int blockX, int blockY) const
{
    return visible[static_cast<std::size_t>(blockY) * static_cast<std::size_t>(blocks.x) +
                   static_cast<std::size_t>(blockX)] != 0;
}

sf::IntRect VisibleArea::Within(const sf::IntRect& frame) const
{
    if (frame.width <= 0 || frame.height <= 0)
    {
        return {};
    }
    // The blocks under the frame and the pixel of room around it, within the picture.
    const long long left = std::max(0LL, (static_cast<long long>(frame.left) - 1) / Block);
    const long long top = std::max(0LL, (static_cast<long long>(frame.top) - 1) / Block);
    // The pixel just past the frame counts as well: a frame from 8 with width 8 ends before pixel
    // 16, and 16 / 4 takes in block 4.
    const long long right = std::min<long long>(
        blocks.x - 1, (static_cast<long long>(frame.left) + frame.width) / Block);
    const long long bottom = std::min<long long>(
        blocks.y - 1, (static_cast<long long>(frame.top) + frame.height) / Block);
    // The bounds start out crossed, so the first visible block sets all four.
    long long seenLeft = right + 1;
    long long seenRight = left - 1;
    long long seenTop = bottom + 1;
    long long seenBottom = top - 1;
    for (long long y = top; y <= bottom; ++y)
    {
        for (long long x = left; x <= right; ++x)
        {
            if (Visible(static_cast<int>(x), static_cast<int>(y)))
            {
                seenLeft = std::min(seenLeft, x);
                seenRight = std::max(seenRight, x);
                seenTop = std::min(seenTop, y);
                seenBottom = std::max(seenBottom, y);
            }
        }
    }
    if (seenLeft > seenRight)
    {
        return {};
    }
    // In pixels, with the pixel of room, cut to the frame.
    const long long x0 = std::max<long long>(frame.left, seenLeft * Block - 1);
    const long long y0 = std::max<long long>(frame.top, seenTop * Block - 1);
    // The ends are exclusive. If only block 2 of a frame from 0 to 32 is visible, its pixels 8 to
    // 11 give x0 = 7 and x1 = 13.
    const long long x1 = std::min<long long>(static_cast<long long>(frame.left) + frame.width,
                                             (seenRight + 1) * Block + 1);
    const long long y1 = std::min<long long>(static_cast<long long>(frame.top) + frame.height,
                                             (seenBottom + 1) * Block + 1);
    // A frame wholly beside the picture can get past the test above, as its block range may be
    // crossed by more than one; its edges cross here instead.
    if (x0 >= x1 || y0 >= y1)
    {
        return {};
    }
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
            static_cast<int>(y1 - y0)};
}

std::vector<sf::IntRect> VisibleArea::Pieces() const
{
    // Every block a filtered pixel can reach from a visible one: a block of room all round
    // (more than the pixel needed), so that the pieces can cover exactly these blocks and
    // never overlap, as a pixel blended twice would come out darker.
    std::vector<std::uint8_t> reached(visible.size(), 0);
    // Marks each block that is visible or has a visible one among its eight neighbours, stopping
    // at the grid's edges.
    for (int y = 0; y < blocks.y; ++y)
    {
        for (int x = 0; x < blocks.x; ++x)
        {
            for (int ny = std::max(0, y - 1); ny <= std::min(blocks.y - 1, y + 1); ++ny)
            {
                for (int nx = std::max(0, x - 1); nx <= std::min(blocks.x - 1, x + 1); ++nx)
                {
                    if (Visible(nx, ny))
                    {
                        reached[static_cast<std::size_t>(y * blocks.x + x)] = 1;
                    }
                }
            }
        }
    }
    const auto isReached = [&](int x, int y)
    { return reached[static_cast<std::size_t>(y * blocks.x + x)] != 0; };
    // Runs of reached blocks in each row, in block units; a run directly under an open one
    // of the same extent lengthens it.
    std::vector<sf::IntRect> runs;
    // Kept as indexes because adding to `runs` may move its elements.
    std::vector<std::size_t> open; // runs that reach the row above
    for (int y = 0; y < blocks.y; ++y)
    {
        std::vector<std::size_t> reaching;
        for (int x = 0; x < blocks.x; ++x)
        {
            if (!isReached(x, y))
            {
                continue;
            }
            int end = x;
            while (end < blocks.x && isReached(end, y))
            {
                ++end;
            }
            // Left edge and width must both match. Blocks 0 to 2 reached in two rows running make
            // one run of 3 x 2; blocks 0 to 3 in the next row start a new one.
            const auto above = std::find_if(
                open.begin(), open.end(),
                [&](std::size_t run) { return runs[run].left == x && runs[run].width == end - x; });
            if (above != open.end())
            {
                ++runs[*above].height;
                reaching.push_back(*above);
            }
            else
            {
                runs.emplace_back(x, y, end - x, 1);
                reaching.push_back(runs.size() - 1);
            }
            // The loop's own step then passes over `end`, which is either clear or past the row.
            x = end;
        }
        // A run not continued in this row drops out, so nothing below a gap can lengthen it.
        open = std::move(reaching);
    }
    std::vector<sf::IntRect> pieces;
    const sf::IntRect picture(0, 0, pixelSize.x, pixelSize.y);
    for (const sf::IntRect& run : runs)
    {
        sf::IntRect piece;
        // Blocks at the right and bottom may stick out of the picture: 3 blocks span 12 pixels,
        // cut back to 10 in a picture of that width.
        sf::IntRect(run.left * Block, run.top * Block, run.width * Block, run.height * Block)
            .intersects(picture, piece);
        pieces.push_back(piece);
    }
    return pieces;
}
