#include "world/CollisionMap.h"

#include "world/Entity.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
using Word = std::uint64_t;

constexpr Word kEverySecondBit = 0x5555555555555555;

// Within this distance of the origin a float holds every whole coordinate and every
// mask position with room to spare, which the shift form of the mapping below relies
// on. Pairs farther out (never in play: the arena is 1920 x 1080) are mapped sample by
// sample.
constexpr float kShiftFormRange = 4194304.0f; // 2^22

// One bit per mask pixel, row after row, `stride` words to a row.
struct Plane
{
    const Word* words;
    int stride;

    const Word* Row(int y) const { return words + static_cast<std::size_t>(y) * stride; }
    bool At(int x, int y) const { return (Row(y)[x / 64] >> (x % 64)) & 1; }
};

// A mask along one axis as the pixel test sees it: world coordinate c falls on mask
// pixel trunc(c - origin), the difference taken in float exactly as the sprite's inverse
// transform takes it, when 0 < c - origin < limit.
struct Axis
{
    float origin; // position - pivot, in float
    int limit;    // the box's size, or the image's where the box is wider
};

struct Placement
{
    Axis x;
    Axis y;
};

float Local(int c, const Axis& axis)
{
    return static_cast<float>(c) - axis.origin;
}

bool Inside(float local, const Axis& axis)
{
    return 0.0f < local && local < static_cast<float>(axis.limit);
}

// The pixel index of coordinate c, or -1 where c falls outside the mask.
int IndexAt(int c, const Axis& axis)
{
    const float local = Local(c, axis);
    return Inside(local, axis) ? static_cast<int>(local) : -1;
}

// The smaller of the box's size and the image's: a box reaching into large coordinates
// can be a pixel wider than its image, and reading that pixel would run past the image.
int Limit(int boxBegin, int boxEnd, unsigned imageSize)
{
    const long long box = static_cast<long long>(boxEnd) - boxBegin;
    return static_cast<int>(std::min<long long>(box, imageSize));
}

Placement Place(const CollisionMap::Bounds& box, sf::Vector2f origin, sf::Vector2u imageSize)
{
    return {{origin.x, Limit(box.left, box.right, imageSize.x)},
            {origin.y, Limit(box.top, box.bottom, imageSize.y)}};
}

CollisionMap::Bounds Intersection(const CollisionMap::Bounds& a, const CollisionMap::Bounds& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool Near(float value)
{
    return std::fabs(value) <= kShiftFormRange;
}

bool Near(const Axis& axis)
{
    return Near(axis.origin) && static_cast<float>(axis.limit) <= kShiftFormRange;
}

bool ShiftFormHolds(const CollisionMap::Bounds& area, const Placement& a, const Placement& b)
{
    return Near(static_cast<float>(area.left)) && Near(static_cast<float>(area.right)) &&
           Near(static_cast<float>(area.top)) && Near(static_cast<float>(area.bottom)) &&
           Near(a.x) && Near(a.y) && Near(b.x) && Near(b.y);
}

// The first c in [begin, end) for which `holds` is true, or end; `holds` must stay true
// once it is. `guess` is nearly always the answer or next to it, so it is tried first.
template <typename Holds> int FirstWhere(int begin, int end, int guess, Holds holds)
{
    int low = begin; // holds() is false below low
    int high = end;  // and true from high on
    for (int probe : {guess, guess - 1, guess + 1, guess - 2})
    {
        if (probe < low || probe >= high)
            continue;
        if (holds(probe))
            high = probe;
        else
            low = probe + 1;
    }
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if (holds(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return high;
}

// Coordinates [begin, end) that fall on pixel c - shift.
struct Piece
{
    int begin;
    int end;
    int shift;
};

struct Pieces
{
    std::array<Piece, 2> piece;
    int count = 0;

    void Add(int begin, int end, int shift)
    {
        if (begin < end)
            piece[count++] = {begin, end, shift};
    }
};

// Where the coordinates in [begin, end) fall in the mask. With origin = m + f (m whole,
// 0 <= f < 1), c - origin lies just below c - m; float rounding lifts it to c - m once
// f drops below half the float spacing there, and the spacing only grows with c. So the
// inside coordinates split into at most two pieces: pixel c - m - 1, then pixel c - m.
Pieces Map(int begin, int end, const Axis& axis)
{
    int whole = static_cast<int>(axis.origin);
    if (static_cast<float>(whole) > axis.origin)
        --whole;
    const int fraction = static_cast<float>(whole) != axis.origin ? 1 : 0;
    const float limit = static_cast<float>(axis.limit);
    const int first =
        FirstWhere(begin, end, whole + 1, [&](int c) { return Local(c, axis) > 0.0f; });
    const int last = FirstWhere(first, end, whole + axis.limit + fraction,
                                [&](int c) { return Local(c, axis) >= limit; });
    Pieces pieces;
    if (first == last)
        return pieces;
    auto shift = [&](int c) { return c - static_cast<int>(Local(c, axis)); };
    const int shiftBefore = shift(first);
    const int shiftAfter = shift(last - 1);
    const int jump =
        shiftBefore == shiftAfter
            ? last
            : FirstWhere(first, last, first, [&](int c) { return shift(c) == shiftAfter; });
    pieces.Add(first, jump, shiftBefore);
    pieces.Add(jump, last, shiftAfter);
    return pieces;
}

// Coordinates [begin, end) that fall on pixel c - shiftA of one mask and c - shiftB of
// the other.
struct Run
{
    int begin;
    int end;
    int shiftA;
    int shiftB;
};

struct Runs
{
    // Two cuts into at most two pieces each leave at most three runs.
    std::array<Run, 3> run;
    int count = 0;

    const Run* begin() const { return run.data(); }
    const Run* end() const { return run.data() + count; }
};

Runs Combine(const Pieces& a, const Pieces& b)
{
    Runs runs;
    for (int i = 0; i < a.count; ++i)
        for (int j = 0; j < b.count; ++j)
        {
            const Piece& pa = a.piece[i];
            const Piece& pb = b.piece[j];
            const int begin = std::max(pa.begin, pb.begin);
            const int end = std::min(pa.end, pb.end);
            if (begin < end)
                runs.run[runs.count++] = {begin, end, pa.shift, pb.shift};
        }
    return runs;
}

// The first coordinate from `begin` on at an even distance from `origin`.
int FirstSample(int begin, int origin)
{
    return begin + ((begin - origin) & 1);
}

// 64 pixels of a row from pixel `from` on; the row's spare word keeps the read inside.
Word Window(const Word* row, int from)
{
    const Word* word = row + from / 64;
    const int bit = from % 64;
    return bit == 0 ? word[0] : (word[0] >> bit) | (word[1] << (64 - bit));
}

bool RowsTouch(const Word* rowA, const Word* rowB, const Run& run, int left)
{
    for (int x = FirstSample(run.begin, left); x < run.end; x += 64)
    {
        Word hits = Window(rowA, x - run.shiftA) & Window(rowB, x - run.shiftB) & kEverySecondBit;
        if (run.end - x < 64)
            hits &= (Word{1} << (run.end - x)) - 1;
        if (hits != 0)
            return true;
    }
    return false;
}

bool Touches(const Plane& a, const Plane& b, const Runs& columns, const Runs& rows,
             const CollisionMap::Bounds& area)
{
    if (columns.count == 0)
        return false;
    for (const Run& band : rows)
        for (int y = FirstSample(band.begin, area.top); y < band.end; y += 2)
        {
            const Word* rowA = a.Row(y - band.shiftA);
            const Word* rowB = b.Row(y - band.shiftB);
            for (const Run& run : columns)
                if (RowsTouch(rowA, rowB, run, area.left))
                    return true;
        }
    return false;
}

// The pixel index of every sampled coordinate in [begin, end), or -1 outside the mask.
std::vector<int> SampleIndices(int begin, int end, const Axis& axis)
{
    std::vector<int> indices;
    for (long long c = begin; c < end; c += 2)
        indices.push_back(IndexAt(static_cast<int>(c), axis));
    return indices;
}

bool TouchesSampleBySample(const Plane& a, const Plane& b, const CollisionMap::Bounds& area,
                           const Placement& placeA, const Placement& placeB)
{
    const std::vector<int> columnsA = SampleIndices(area.left, area.right, placeA.x);
    const std::vector<int> columnsB = SampleIndices(area.left, area.right, placeB.x);
    const std::vector<int> rowsA = SampleIndices(area.top, area.bottom, placeA.y);
    const std::vector<int> rowsB = SampleIndices(area.top, area.bottom, placeB.y);
    for (std::size_t j = 0; j < rowsA.size(); ++j)
    {
        if (rowsA[j] < 0 || rowsB[j] < 0)
            continue;
        for (std::size_t i = 0; i < columnsA.size(); ++i)
            if (columnsA[i] >= 0 && columnsB[i] >= 0 && a.At(columnsA[i], rowsA[j]) &&
                b.At(columnsB[i], rowsB[j]))
                return true;
    }
    return false;
}
} // namespace

// Which pixels count as solid for the pixel test. Every row ends with a spare zero word
// so that 64 pixels can be read from any pixel of the row.
struct CollisionMap::Solid
{
    explicit Solid(const sf::Image& mask);

    sf::Vector2u size;
    int stride;
    std::vector<Word> asFirst;  // red is 0
    std::vector<Word> asSecond; // green and blue are 0
};

CollisionMap::Solid::Solid(const sf::Image& mask)
    : size(mask.getSize()), stride(static_cast<int>((size.x + 63) / 64 + 1)),
      asFirst(static_cast<std::size_t>(stride) * size.y),
      asSecond(static_cast<std::size_t>(stride) * size.y)
{
    const sf::Uint8* pixel = mask.getPixelsPtr();
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x, pixel += 4)
        {
            const std::size_t word = static_cast<std::size_t>(y) * stride + x / 64;
            const Word bit = Word{1} << (x % 64);
            if (pixel[0] == 0)
                asFirst[word] |= bit;
            if (pixel[1] == 0 && pixel[2] == 0)
                asSecond[word] |= bit;
        }
}

CollisionMap::CollisionMap() = default;

CollisionMap::CollisionMap(const sf::Image* borrowedMask, sf::Vector2f maskPivot)
    : pivot(maskPivot), mask(borrowedMask)
{
    if (mask)
        solid = std::make_shared<const Solid>(*mask);
}

CollisionMap::CollisionMap(std::unique_ptr<sf::Image> ownMask, sf::Vector2f maskPivot)
    : CollisionMap(ownMask.get(), maskPivot)
{
    ownedMask = std::move(ownMask);
}

CollisionMap::CollisionMap(const CollisionMap& other)
    : pivot(other.pivot), mask(other.mask), solid(other.solid)
{
}

CollisionMap::~CollisionMap() = default;

void CollisionMap::OnCollision(Entity*) {}

void CollisionMap::DrawDebug(sf::RenderTarget& window)
{
    if (!mask)
        return;
    if (!debugTexture)
    {
        debugTexture = std::make_unique<sf::Texture>();
        debugTexture->loadFromImage(*mask);
    }
    sf::Sprite sprite(*debugTexture);
    sprite.setOrigin(pivot);
    sprite.setPosition(maskPosition);
    window.draw(sprite);
}

void CollisionMap::SetPosition(sf::Vector2f position)
{
    maskPosition = position;
    // A map without a mask counts as one unit square.
    const sf::Vector2f size = mask ? sf::Vector2f(mask->getSize()) : sf::Vector2f(1.0f, 1.0f);
    bounds.left = static_cast<int>(position.x - pivot.x);
    bounds.top = static_cast<int>(position.y - pivot.y);
    bounds.right = static_cast<int>(size.x - pivot.x + position.x);
    bounds.bottom = static_cast<int>(size.y - pivot.y + position.y);
}

bool PixelOverlap(Entity* a, Entity* b)
{
    const auto* first = dynamic_cast<const CollisionMap*>(a);
    const auto* second = dynamic_cast<const CollisionMap*>(b);
    // A map without a mask reads white everywhere.
    if (!first || !second || !first->solid || !second->solid)
        return false;
    const CollisionMap::Bounds area = Intersection(first->bounds, second->bounds);
    if (!(area.left < area.right && area.top < area.bottom))
        return false;
    const Placement placeA =
        Place(first->bounds, first->maskPosition - first->pivot, first->solid->size);
    const Placement placeB =
        Place(second->bounds, second->maskPosition - second->pivot, second->solid->size);
    const Plane planeA{first->solid->asFirst.data(), first->solid->stride};
    const Plane planeB{second->solid->asSecond.data(), second->solid->stride};
    if (!ShiftFormHolds(area, placeA, placeB))
        return TouchesSampleBySample(planeA, planeB, area, placeA, placeB);
    const Runs columns =
        Combine(Map(area.left, area.right, placeA.x), Map(area.left, area.right, placeB.x));
    const Runs rows =
        Combine(Map(area.top, area.bottom, placeA.y), Map(area.top, area.bottom, placeB.y));
    return Touches(planeA, planeB, columns, rows, area);
}
