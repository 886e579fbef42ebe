#include "world/CollisionMap.h"

#include "Core/SaturatingInt.h"
#include "Core/SpriteBatch.h"
#include "world/Entity.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
using Word = std::uint64_t;

constexpr Word kEverySecondBit = 0x5555555555555555;

// Rows are read 64 bits at a time from a whole byte, up to 7 bits before the first column
// wanted, so 56 columns are tested at once.
constexpr int kStripWidth = 56;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "mask rows are read as little-endian words");

// Within this distance of the origin a float holds every whole coordinate and every mask
// position finely enough for MapAxis's pieces to hold. Maps placed farther out (never in
// play: the arena is 1920 x 1080) are tested sample by sample.
constexpr float kPiecewiseRange = 4194304.0f; // 2^22

// Coordinates [begin, end) that fall on mask pixel c - shift.
struct Piece
{
    int begin;
    int end;
    int shift;
};

struct Pieces
{
    std::array<Piece, 2> piece{};
    std::size_t count = 0;

    void Add(int begin, int end, int shift)
    {
        if (begin < end)
            piece[count++] = {begin, end, shift};
    }
};

// One axis of a placed mask as the pixel test sees it: world coordinate c falls on mask
// pixel trunc(c - origin), the difference taken in float exactly as the sprite's inverse
// transform takes it, when 0 < c - origin < limit.
struct Axis
{
    float origin = 0.0f; // position - pivot, in float
    int limit = 0;       // the box's size, or the image's where that is smaller
    Pieces inside;       // the box's coordinates that fall inside the mask
};

struct Axes
{
    Axis columns;
    Axis rows;
    bool piecewise = false; // whether the pieces were worked out
};

float Local(int c, const Axis& axis)
{
    return static_cast<float>(c) - axis.origin;
}

// The pixel index of coordinate c, or -1 where c falls outside the mask.
int IndexAt(int c, const Axis& axis)
{
    const float local = Local(c, axis);
    return 0.0f < local && local < static_cast<float>(axis.limit) ? static_cast<int>(local) : -1;
}

// A box reaching into large coordinates can be a pixel wider than its image; reading that
// pixel would run past the image, so the image's size limits the samples too.
int Limit(int boxBegin, int boxEnd, unsigned imageSize)
{
    const long long box = static_cast<long long>(boxEnd) - boxBegin;
    return static_cast<int>(std::min<long long>(box, imageSize));
}

bool Near(float value)
{
    return std::fabs(value) <= kPiecewiseRange;
}

// The first c in [begin, end) for which `holds` is true, or end; `holds` must stay true
// once it is.
template <typename Holds> int FirstWhere(int begin, int end, Holds holds)
{
    while (begin < end)
    {
        const int middle = begin + (end - begin) / 2;
        if (holds(middle))
            end = middle;
        else
            begin = middle + 1;
    }
    return end;
}

// Which coordinates of the box [begin, end) fall inside the mask, and on which pixels.
// With origin = m + f (m whole, 0 <= f < 1), c - origin lies just below c - m; float
// rounding lifts it to c - m once f drops below half the float spacing there, and the
// spacing only grows with c. So the inside coordinates split into at most two pieces:
// on pixel c - m - 1, then on pixel c - m.
Pieces MapAxis(int begin, int end, const Axis& axis)
{
    int whole = static_cast<int>(axis.origin);
    if (static_cast<float>(whole) > axis.origin)
        --whole;
    const int fraction = static_cast<float>(whole) != axis.origin ? 1 : 0;
    // c - origin is exact in sign: c is inside from the first whole number above origin.
    const int first = std::clamp(whole + 1, begin, end);
    // Unrounded, c - origin reaches the limit at `last`; rounding can lift the coordinate
    // before it there too, never one further back.
    int last = whole + axis.limit + fraction;
    if (Local(last - 1, axis) >= static_cast<float>(axis.limit))
        --last;
    last = std::clamp(last, first, end);
    Pieces pieces;
    if (first == last)
        return pieces;
    auto shift = [&](int c) { return c - static_cast<int>(Local(c, axis)); };
    const int shiftBefore = shift(first);
    const int shiftAfter = shift(last - 1);
    const int jump = shiftBefore == shiftAfter
                         ? last
                         : FirstWhere(first, last, [&](int c) { return shift(c) == shiftAfter; });
    pieces.Add(first, jump, shiftBefore);
    pieces.Add(jump, last, shiftAfter);
    return pieces;
}

Axes MapAxes(const CollisionMap::Bounds& box, sf::Vector2f origin, sf::Vector2u imageSize)
{
    Axes axes;
    axes.columns = {origin.x, Limit(box.left, box.right, imageSize.x), {}};
    axes.rows = {origin.y, Limit(box.top, box.bottom, imageSize.y), {}};
    axes.piecewise = Near(origin.x) && Near(origin.y) && Near(static_cast<float>(box.left)) &&
                     Near(static_cast<float>(box.right)) && Near(static_cast<float>(box.top)) &&
                     Near(static_cast<float>(box.bottom));
    if (axes.piecewise)
    {
        axes.columns.inside = MapAxis(box.left, box.right, axes.columns);
        axes.rows.inside = MapAxis(box.top, box.bottom, axes.rows);
    }
    return axes;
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
    std::array<Run, 3> run{};
    std::size_t count = 0;

    const Run* begin() const { return run.data(); }
    const Run* end() const { return run.data() + count; }
};

Runs Combine(const Pieces& a, const Pieces& b)
{
    Runs runs;
    for (std::size_t i = 0; i < a.count; ++i)
        for (std::size_t j = 0; j < b.count; ++j)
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

// One bit per mask pixel, row after row, `stride` bytes to a row, pixel x in bit x % 8
// of byte x / 8.
struct Plane
{
    const std::uint8_t* bytes;
    int stride;

    const std::uint8_t* Row(int y) const { return bytes + static_cast<std::ptrdiff_t>(y) * stride; }
    bool At(int x, int y) const { return (Row(y)[x / 8] >> (x % 8)) & 1; }
};

// The first coordinate from `begin` on at an even distance from `origin`.
int FirstSample(int begin, int origin)
{
    return begin + ((begin - origin) & 1);
}

// Up to kStripWidth neighbouring columns of a run, tested on a whole row at once: where
// they start in each mask's rows, and which of them are sampled.
struct Strip
{
    int byteA;
    int bitA;
    int byteB;
    int bitB;
    Word samples;
};

Strip MakeStrip(const Run& run, int x)
{
    const int fromA = x - run.shiftA;
    const int fromB = x - run.shiftB;
    const int width = std::min(run.end - x, kStripWidth);
    const Word samples = kEverySecondBit & ((Word{1} << width) - 1);
    return {fromA / 8, fromA % 8, fromB / 8, fromB % 8, samples};
}

// The pixels from bit `bit` of the byte at `from` on; the row's spare bytes keep the read
// inside the row.
Word Bits(const std::uint8_t* from, int bit)
{
    Word word;
    std::memcpy(&word, from, sizeof word);
    return word >> bit;
}

bool StripTouches(const Plane& a, const Plane& b, const Strip& strip, const Runs& rows, int top)
{
    for (const Run& band : rows)
        for (int y = FirstSample(band.begin, top); y < band.end; y += 2)
        {
            const Word hits = Bits(a.Row(y - band.shiftA) + strip.byteA, strip.bitA) &
                              Bits(b.Row(y - band.shiftB) + strip.byteB, strip.bitB);
            if ((hits & strip.samples) != 0)
                return true;
        }
    return false;
}

bool Touches(const Plane& a, const Plane& b, const Axes& axesA, const Axes& axesB,
             const CollisionMap::Bounds& area)
{
    const Runs columns = Combine(axesA.columns.inside, axesB.columns.inside);
    const Runs rows = Combine(axesA.rows.inside, axesB.rows.inside);
    for (const Run& run : columns)
        for (int x = FirstSample(run.begin, area.left); x < run.end; x += kStripWidth)
            if (StripTouches(a, b, MakeStrip(run, x), rows, area.top))
                return true;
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

bool TouchesSampleBySample(const Plane& a, const Plane& b, const Axes& axesA, const Axes& axesB,
                           const CollisionMap::Bounds& area)
{
    const std::vector<int> columnsA = SampleIndices(area.left, area.right, axesA.columns);
    const std::vector<int> columnsB = SampleIndices(area.left, area.right, axesB.columns);
    const std::vector<int> rowsA = SampleIndices(area.top, area.bottom, axesA.rows);
    const std::vector<int> rowsB = SampleIndices(area.top, area.bottom, axesB.rows);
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

CollisionMap::Bounds Intersection(const CollisionMap::Bounds& a, const CollisionMap::Bounds& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

} // namespace

// A wrapper, as the helpers above cannot name the class's private types.
struct CollisionMap::Placement
{
    Axes axes;
};

CollisionMap::CollisionMap() = default;

// A borrowed mask is held by a pointer that shares no ownership.
CollisionMap::CollisionMap(const CollisionMask* borrowedMask, sf::Vector2f maskPivot)
    : pivot(maskPivot), mask(std::shared_ptr<const CollisionMask>(), borrowedMask),
      placement(borrowedMask ? std::make_unique<Placement>() : nullptr)
{
}

CollisionMap::CollisionMap(std::unique_ptr<CollisionMask> ownMask, sf::Vector2f maskPivot)
    : pivot(maskPivot), mask(std::move(ownMask)),
      placement(mask ? std::make_unique<Placement>() : nullptr)
{
}

CollisionMap::CollisionMap(const CollisionMap& other)
    : pivot(other.pivot), mask(other.mask),
      placement(other.mask ? std::make_unique<Placement>() : nullptr)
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
        debugTexture->loadFromImage(mask->ToImage());
    }
    sf::Sprite sprite(*debugTexture);
    sprite.setOrigin(pivot);
    sprite.setPosition(maskPosition);
    // The mask goes beneath its entity, whose sprites may join a batch right after it.
    if (SpriteBatch* batch = SpriteBatch::OpenFor(&window))
    {
        batch->Flush();
    }
    window.draw(sprite);
}

void CollisionMap::SetPosition(sf::Vector2f position)
{
    maskPosition = position;
    // A map without a mask counts as one unit square.
    const sf::Vector2f size = mask ? sf::Vector2f(mask->Size()) : sf::Vector2f(1.0f, 1.0f);
    // Walls stand where their level file puts them, however far out that is.
    bounds.left = SaturatingInt(position.x - pivot.x);
    bounds.top = SaturatingInt(position.y - pivot.y);
    bounds.right = SaturatingInt(size.x - pivot.x + position.x);
    bounds.bottom = SaturatingInt(size.y - pivot.y + position.y);
    if (placement)
        placement->axes = MapAxes(bounds, position - pivot, mask->Size());
}

bool PixelOverlap(Entity* a, Entity* b)
{
    const CollisionMap* first = a ? a->GetCollisionMap() : nullptr;
    const CollisionMap* second = b ? b->GetCollisionMap() : nullptr;
    return first && second && PixelOverlap(*first, *second);
}

bool PixelOverlap(const CollisionMap& first, const CollisionMap& second)
{
    // A map without a mask reads white everywhere.
    if (!first.mask || !second.mask)
        return false;
    const CollisionMap::Bounds area = Intersection(first.bounds, second.bounds);
    if (!(area.left < area.right && area.top < area.bottom))
        return false;
    const Plane planeA{first.mask->RowsAsFirst(), first.mask->Stride()};
    const Plane planeB{second.mask->RowsAsSecond(), second.mask->Stride()};
    const Axes& axesA = first.placement->axes;
    const Axes& axesB = second.placement->axes;
    if (axesA.piecewise && axesB.piecewise)
        return Touches(planeA, planeB, axesA, axesB, area);
    return TouchesSampleBySample(planeA, planeB, axesA, axesB, area);
}
