// The pixel test as the game meets it, fast against the reference in one run. Every case
// first checks that both give the expected answer.
#include "world/CollisionMap.h"
#include "world/Entity.h"
#include "world/ReferenceOverlap.h"

#include <SFML/Graphics/Image.hpp>
#include <benchmark/benchmark.h>
#include <string>

namespace
{
class Body : public Entity, public CollisionMap
{
public:
    Body(const CollisionMask* borrowedMask, sf::Vector2f maskPivot, sf::Vector2f startPosition)
        : Entity(startPosition, 0, nullptr), CollisionMap(borrowedMask, maskPivot)
    {
        SetCollisionMap(this);
        SetPosition(startPosition);
    }

    void Draw(float) override {}
};

// A black disc filling a white square, like a robot's or a bullet's mask.
CollisionMask Disc(unsigned size)
{
    sf::Image mask;
    mask.create(size, size, sf::Color::White);
    const float radius = static_cast<float>(size) / 2.0f;
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - radius,
                        dy = static_cast<float>(y) + 0.5f - radius;
            if (dx * dx + dy * dy <= radius * radius)
                mask.setPixel(x, y, sf::Color::Black);
        }
    return CollisionMask(mask);
}

// The arena's floor is white inside a black border; `spot` adds a black 2 x 2 blot.
CollisionMask DeathZone(bool spot)
{
    sf::Image mask;
    mask.create(1920, 1080, sf::Color::Black);
    for (unsigned y = 40; y < 1040; ++y)
        for (unsigned x = 40; x < 1880; ++x)
            mask.setPixel(x, y, sf::Color::White);
    if (spot)
        for (unsigned y = 540; y < 542; ++y)
            for (unsigned x = 983; x < 985; ++x)
                mask.setPixel(x, y, sf::Color::Black);
    return CollisionMask(mask);
}

CollisionMask Filled(unsigned width, unsigned height)
{
    sf::Image mask;
    mask.create(width, height, sf::Color::Black);
    return CollisionMask(mask);
}

struct Pair
{
    const char* name;
    Body* first;
    Body* second;
    bool hits;
};

// Every mask and body of the cases, made once.
struct Arena
{
    CollisionMask disc = Disc(50);
    CollisionMask bullet = Disc(10);
    CollisionMask wall = Filled(200, 40);
    CollisionMask floor = DeathZone(false);
    CollisionMask spottedFloor = DeathZone(true);

    // The robot's box is [935, 985) x [515, 565); its last sampled column is x = 983, and
    // the blot at (983, 540) is met 13 samples before the end.
    Body robot{&disc, {25.0f, 25.0f}, {960.3f, 540.7f}};
    Body zone{&floor, {0.0f, 0.0f}, {0.0f, 0.0f}};
    Body spottedZone{&spottedFloor, {0.0f, 0.0f}, {0.0f, 0.0f}};
    // Boxes sharing an 18 x 18 corner, the discs a few pixels into each other.
    Body upperLeft{&disc, {25.0f, 25.0f}, {100.0f, 100.0f}};
    Body lowerRight{&disc, {25.0f, 25.0f}, {132.5f, 132.5f}};
    // A bullet three pixels into the top edge of a wall.
    Body shot{&bullet, {5.0f, 5.0f}, {450.5f, 278.5f}};
    Body block{&wall, {100.0f, 20.0f}, {500.0f, 300.0f}};

    Pair pairs[6] = {
        {"DeathZoneMiss", &robot, &zone, false},
        {"DeathZoneMissZoneFirst", &zone, &robot, false},
        {"DeathZoneLateHit", &robot, &spottedZone, true},
        {"DeathZoneLateHitZoneFirst", &spottedZone, &robot, true},
        {"DiscsAtACorner", &upperLeft, &lowerRight, true},
        {"BulletIntoWall", &shot, &block, true},
    };
};

using Overlap = bool (*)(Entity*, Entity*);

void Measure(benchmark::State& state, const Pair* pair, Overlap overlap)
{
    if (overlap(pair->first, pair->second) != pair->hits ||
        reference::PixelOverlap(pair->first, pair->second) != pair->hits)
    {
        state.SkipWithError("the pixel test gave the wrong answer");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(overlap(pair->first, pair->second));
}
} // namespace

int main(int argc, char** argv)
{
    static Arena arena;
    for (const Pair& pair : arena.pairs)
    {
        const std::string name = pair.name;
        benchmark::RegisterBenchmark((name + "/Reference").c_str(), Measure, &pair,
                                     &reference::PixelOverlap);
        benchmark::RegisterBenchmark((name + "/Fast").c_str(), Measure, &pair,
                                     static_cast<Overlap>(&PixelOverlap));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
