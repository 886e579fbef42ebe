#include "bots/ArenaShape.h"

#include "Core/IniFile.h"

#include <algorithm>
#include <cmath>

namespace
{
// A field without a size (a damaged level file) is still some platform to steer by.
float Side(float size)
{
    constexpr float Smallest = 2.0f;
    return size > Smallest && std::isfinite(size) ? size : Smallest;
}
} // namespace

namespace
{
// Distances between neighbouring squares, straight and across, in squares.
constexpr float Straight = 1.0f;
constexpr float Across = 1.41421356f;

// One sweep of the chamfer distance over `distance` (0 where it starts), from the top left
// when `forward`, else from the bottom right.
void Sweep(std::vector<float>& distance, int columns, int rows, bool forward)
{
    const int step = forward ? 1 : -1;
    const int firstRow = forward ? 0 : rows - 1;
    const int firstColumn = forward ? 0 : columns - 1;
    for (int y = firstRow; y >= 0 && y < rows; y += step)
    {
        for (int x = firstColumn; x >= 0 && x < columns; x += step)
        {
            float& here = distance[static_cast<std::size_t>(y * columns + x)];
            const auto from = [&](int dx, int dy, float length)
            {
                const int nx = x - dx * step;
                const int ny = y - dy * step;
                if (nx >= 0 && ny >= 0 && nx < columns && ny < rows)
                {
                    here = std::min(here,
                                    distance[static_cast<std::size_t>(ny * columns + nx)] + length);
                }
            };
            from(1, 0, Straight);
            from(0, 1, Straight);
            from(1, 1, Across);
            from(-1, 1, Across);
        }
    }
}

// The chamfer distance of every square to the nearest square where `start` holds.
std::vector<float> DistanceTo(const std::vector<bool>& start, int columns, int rows)
{
    std::vector<float> distance(start.size());
    const float far = static_cast<float>(columns + rows) * 2.0f;
    for (std::size_t n = 0; n < start.size(); ++n)
    {
        distance[n] = start[n] ? 0.0f : far;
    }
    Sweep(distance, columns, rows, true);
    Sweep(distance, columns, rows, false);
    return distance;
}
} // namespace

std::shared_ptr<const ArenaShape::Depths> ArenaShape::Measure(const CollisionMask& deathZone,
                                                              sf::Vector2f origin)
{
    auto depths = std::make_shared<Depths>();
    depths->origin = origin;
    const sf::Vector2u size = deathZone.Size();
    depths->columns = static_cast<int>(static_cast<float>(size.x) / Depths::Cell);
    depths->rows = static_cast<int>(static_cast<float>(size.y) / Depths::Cell);
    const auto squares = static_cast<std::size_t>(depths->columns * depths->rows);
    std::vector<bool> platform(squares);
    std::vector<bool> drop(squares);
    for (int y = 0; y < depths->rows; ++y)
    {
        for (int x = 0; x < depths->columns; ++x)
        {
            // Not solid to the robot, which is the first of the pair the collision test reads.
            const auto px = static_cast<unsigned>((static_cast<float>(x) + 0.5f) * Depths::Cell);
            const auto py = static_cast<unsigned>((static_cast<float>(y) + 0.5f) * Depths::Cell);
            const bool solid = deathZone.SolidAsFirst(px, py);
            platform[static_cast<std::size_t>(y * depths->columns + x)] = !solid;
            drop[static_cast<std::size_t>(y * depths->columns + x)] = solid;
        }
    }
    if (std::find(platform.begin(), platform.end(), true) == platform.end())
    {
        return nullptr;
    }
    // The picture's edge is the void's edge too: beyond the mask a robot falls.
    for (int y = 0; y < depths->rows; ++y)
    {
        for (int x = 0; x < depths->columns; ++x)
        {
            const bool edge = x == 0 || y == 0 || x == depths->columns - 1 || y == depths->rows - 1;
            const auto n = static_cast<std::size_t>(y * depths->columns + x);
            if (edge && platform[n])
            {
                platform[n] = false;
                drop[n] = true;
            }
        }
    }
    const std::vector<float> toVoid = DistanceTo(drop, depths->columns, depths->rows);
    const std::vector<float> toPlatform = DistanceTo(platform, depths->columns, depths->rows);
    depths->depth.resize(squares);
    for (std::size_t n = 0; n < squares; ++n)
    {
        // Half a square each way, so that the rim lies between a platform and a void square.
        depths->depth[n] = (platform[n] ? toVoid[n] - 0.5f : 0.5f - toPlatform[n]) * Depths::Cell;
        if (platform[n])
        {
            depths->byDepth.push_back(static_cast<int>(n));
        }
    }
    std::stable_sort(depths->byDepth.begin(), depths->byDepth.end(),
                     [&depths](int a, int b)
                     {
                         return depths->depth[static_cast<std::size_t>(a)] >
                                depths->depth[static_cast<std::size_t>(b)];
                     });
    // Reach is a share of the depth, and the margins the bots keep are shares of it: on a
    // small platform the same share would leave a robot too little ground before the drop.
    constexpr float ShallowestScale = 440.0f;
    depths->deepest =
        std::max(depths->depth[static_cast<std::size_t>(depths->byDepth.front())], ShallowestScale);
    return depths;
}

float ArenaShape::Depths::At(sf::Vector2f point) const
{
    // Between the centres of the four nearest squares, weighed by nearness.
    const float fx = (point.x - origin.x) / Cell - 0.5f;
    const float fy = (point.y - origin.y) / Cell - 0.5f;
    if (!std::isfinite(fx) || !std::isfinite(fy))
    {
        return -deepest;
    }
    const float cx = std::clamp(fx, 0.0f, static_cast<float>(columns - 1));
    const float cy = std::clamp(fy, 0.0f, static_cast<float>(rows - 1));
    const int x0 = std::min(static_cast<int>(cx), columns - 2);
    const int y0 = std::min(static_cast<int>(cy), rows - 2);
    const float wx = cx - static_cast<float>(x0);
    const float wy = cy - static_cast<float>(y0);
    const auto d = [this](int x, int y)
    { return depth[static_cast<std::size_t>(y * columns + x)]; };
    const float top = d(x0, y0) * (1.0f - wx) + d(x0 + 1, y0) * wx;
    const float bottom = d(x0, y0 + 1) * (1.0f - wx) + d(x0 + 1, y0 + 1) * wx;
    // Beyond the mask the void goes on.
    const float beyond = std::hypot(fx - cx, fy - cy) * Cell;
    return top * (1.0f - wy) + bottom * wy - beyond;
}

sf::Vector2f ArenaShape::Depths::Slope(sf::Vector2f point) const
{
    constexpr float Span = 2.0f * Cell;
    return {At(point + sf::Vector2f(Span, 0.0f)) - At(point - sf::Vector2f(Span, 0.0f)),
            At(point + sf::Vector2f(0.0f, Span)) - At(point - sf::Vector2f(0.0f, Span))};
}

sf::Vector2f ArenaShape::Depths::CentreOf(int square) const
{
    return origin + sf::Vector2f((static_cast<float>(square % columns) + 0.5f) * Cell,
                                 (static_cast<float>(square / columns) + 0.5f) * Cell);
}

ArenaShape::ArenaShape(sf::Vector2f fieldMiddle, sf::Vector2f size)
    : middle(fieldMiddle), halfSize(Side(size.x) * 0.5f, Side(size.y) * 0.5f)
{
}

ArenaShape ArenaShape::FromLevelFile(const std::string& arena)
{
    IniSection level = IniFile("Config/Gameplay.ini").Section(arena);
    return ArenaShape({ToFloat(level.Value("FieldMiddleX")), ToFloat(level.Value("FieldMiddleY"))},
                      {ToFloat(level.Value("FieldSizeX")), ToFloat(level.Value("FieldSizeY"))});
}

ArenaShape ArenaShape::MeasuredOn(const CollisionMask& deathZone) const
{
    const sf::Vector2u size = deathZone.Size();
    const int centreX = static_cast<int>(size.x / 2);
    const int centreY = static_cast<int>(size.y / 2);
    // Not solid to the robot, which is the first of the pair the collision test reads.
    const auto platform = [&deathZone, size](int x, int y)
    {
        return x >= 0 && y >= 0 && x < static_cast<int>(size.x) && y < static_cast<int>(size.y) &&
               !deathZone.SolidAsFirst(static_cast<unsigned>(x), static_cast<unsigned>(y));
    };
    const sf::Vector2f origin =
        middle - sf::Vector2f(static_cast<float>(centreX), static_cast<float>(centreY));
    if (!platform(centreX, centreY))
    {
        // No platform in the middle (a ring round a hole): the depths alone say where.
        ArenaShape measured = *this;
        measured.depths = Measure(deathZone, origin);
        return measured.depths ? measured : *this;
    }
    // Half the platform's width along the middle row, half its height down the middle
    // column, each the mean of both sides.
    const auto stepsOut = [&platform, centreX, centreY](int dx, int dy)
    {
        int steps = 0;
        while (platform(centreX + dx * (steps + 1), centreY + dy * (steps + 1)))
        {
            ++steps;
        }
        return static_cast<float>(steps);
    };
    const float width = stepsOut(1, 0) + stepsOut(-1, 0);
    const float height = stepsOut(0, 1) + stepsOut(0, -1);
    ArenaShape measured(middle, {width, height});
    measured.depths = Measure(deathZone, origin);
    return measured;
}

float ArenaShape::Reach(sf::Vector2f at) const
{
    if (depths)
    {
        return 1.0f - depths->At(at) / depths->deepest;
    }
    const float x = (at.x - middle.x) / halfSize.x;
    const float y = (at.y - middle.y) / halfSize.y;
    return std::sqrt(x * x + y * y);
}

sf::Vector2f ArenaShape::Outwards(sf::Vector2f at) const
{
    if (depths)
    {
        return -Inwards(at);
    }
    // The ellipse's normal: across the narrow side, the rim is nearer than straight out.
    sf::Vector2f normal((at.x - middle.x) / (halfSize.x * halfSize.x),
                        (at.y - middle.y) / (halfSize.y * halfSize.y));
    const float length = std::hypot(normal.x, normal.y);
    return length > 0.0f ? normal / length : sf::Vector2f(0.0f, -1.0f);
}

sf::Vector2f ArenaShape::Inwards(sf::Vector2f at) const
{
    const sf::Vector2f way = depths ? depths->Slope(at) : middle - at;
    const float length = std::hypot(way.x, way.y);
    if (length > 0.0f)
    {
        return way / length;
    }
    // On a ridge or in the middle: towards the deepest ground.
    const sf::Vector2f deepest = depths ? depths->CentreOf(depths->byDepth.front()) : middle;
    const sf::Vector2f there = deepest - at;
    const float distance = std::hypot(there.x, there.y);
    return distance > 0.0f ? there / distance : sf::Vector2f(0.0f, 1.0f);
}

sf::Vector2f ArenaShape::PointAt(float reach, float angle) const
{
    return middle +
           sf::Vector2f(std::cos(angle) * halfSize.x, std::sin(angle) * halfSize.y) * reach;
}

sf::Vector2f ArenaShape::PointWithin(float reach, float share, float angle) const
{
    if (!depths)
    {
        return PointAt(reach * std::sqrt(std::clamp(share, 0.0f, 1.0f)), angle * 6.2831853f);
    }
    // The deepest squares, down to the reach: the first so many of them.
    const float shallowest = (1.0f - reach) * depths->deepest;
    const auto within = std::partition_point(
        depths->byDepth.begin(), depths->byDepth.end(),
        [this, shallowest](int square)
        { return depths->depth[static_cast<std::size_t>(square)] >= shallowest; });
    const auto count = std::max<std::ptrdiff_t>(within - depths->byDepth.begin(), 1);
    const auto pick = std::clamp<std::ptrdiff_t>(
        static_cast<std::ptrdiff_t>(share * static_cast<float>(count)), 0, count - 1);
    return depths->CentreOf(depths->byDepth[static_cast<std::size_t>(pick)]);
}

bool ArenaShape::ClearWay(sf::Vector2f from, sf::Vector2f to, float reach) const
{
    constexpr float Stride = 16.0f;
    const float limit = std::max(reach, Reach(from));
    const sf::Vector2f way = to - from;
    const int steps = static_cast<int>(std::hypot(way.x, way.y) / Stride) + 1;
    for (int n = 1; n <= steps; ++n)
    {
        if (Reach(from + way * (static_cast<float>(n) / static_cast<float>(steps))) > limit)
        {
            return false;
        }
    }
    return true;
}
