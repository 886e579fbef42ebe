// The platform the bots steer by, measured on death-zone masks of other shapes than an oval:
// a ring round a hole and two islands joined by a bridge.
#include "bots/ArenaShape.h"

#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace
{
// A 1920 x 1080 death-zone mask, black where `isVoid` says so.
CollisionMask Mask(const std::function<bool(float x, float y)>& isVoid)
{
    sf::Image image;
    // White is platform, so a mask starts as solid ground and only the void is painted.
    image.create(1920, 1080, sf::Color::White);
    for (unsigned y = 0; y < 1080; ++y)
    {
        for (unsigned x = 0; x < 1920; ++x)
        {
            // Pixels and arena coordinates are the same here, so the function that paints the mask
            // can later judge a point too.
            if (isVoid(static_cast<float>(x), static_cast<float>(y)))
            {
                image.setPixel(x, y, sf::Color::Black);
            }
        }
    }
    return CollisionMask(image);
}

float From(float x, float y, float cx, float cy)
{
    return std::hypot(x - cx, y - cy);
}

// Both tests start from the same centre and size, so what differs between their shapes comes from
// the mask alone.
ArenaShape Measured(const CollisionMask& mask)
{
    return ArenaShape({960.0f, 540.0f}, {1520.0f, 840.0f}).MeasuredOn(mask);
}

// This asks the formula, not the mask or the measured shape, so a mistake in the measuring cannot
// hide itself.
bool OnThePlatform(const std::function<bool(float x, float y)>& isVoid, sf::Vector2f at)
{
    return !isVoid(at.x, at.y);
}
} // namespace

TEST(ArenaShape, ARingsHoleIsVoidAndTheWayInwardsLeadsAwayFromIt)
{
    // Land lies from 120 to 500 pixels from the centre, so the ring's middle is at 310, 190 from
    // either edge.
    const auto ring = [](float x, float y)
    { return From(x, y, 960.0f, 540.0f) < 120.0f || From(x, y, 960.0f, 540.0f) > 500.0f; };
    const ArenaShape shape = Measured(Mask(ring));
    EXPECT_GT(shape.Reach({960.0f, 540.0f}), 1.0f) << "the hole";
    // This point is 520 from the centre, 20 past the rim.
    EXPECT_GT(shape.Reach({960.0f, 20.0f}), 1.0f) << "beyond the ring";
    EXPECT_LT(shape.Reach({960.0f + 310.0f, 540.0f}), 0.7f) << "the ring's middle";
    // Beside the hole, the way to safety leads out from it; beside the rim, in from it.
    EXPECT_GT(shape.Inwards({960.0f + 150.0f, 540.0f}).x, 0.9f);
    // At 470 the rim is 30 away; at 150, above, the hole is 30 away. The directions are therefore
    // opposite, though both points lie right of the centre.
    EXPECT_LT(shape.Inwards({960.0f + 470.0f, 540.0f}).x, -0.9f);
    EXPECT_GT(shape.Outwards({960.0f, 540.0f - 150.0f}).y, 0.9f) << "the hole is the nearest void";
    // Both ends are good ground, 310 from the centre, but the straight line between them runs
    // through the hole.
    EXPECT_FALSE(shape.ClearWay({650.0f, 540.0f}, {1270.0f, 540.0f}, 0.72f)) << "across the hole";
    // This line stays between about 303 and 354 from the centre, well inside the ring.
    EXPECT_TRUE(shape.ClearWay({650.0f, 540.0f}, {700.0f, 300.0f}, 0.72f)) << "along the ring";
    for (int n = 0; n < 200; ++n)
    {
        // The second argument runs from 0 to 0.995 while the third stays at one half.
        const sf::Vector2f goal = shape.PointWithin(0.7f, static_cast<float>(n) / 200.0f, 0.5f);
        EXPECT_TRUE(OnThePlatform(ring, goal)) << goal.x << " " << goal.y;
        // The extra 0.01 leaves room for rounding in the measured reach.
        EXPECT_LE(shape.Reach(goal), 0.71f) << goal.x << " " << goal.y;
    }
}

TEST(ArenaShape, OnTwoIslandsGoalsLieOnLandAndTheNarrowBridgeIsNoWayToRoam)
{
    const auto islands = [](float x, float y)
    {
        // The islands end at x = 890 and begin again at 1030, leaving a gap of 140 that only the
        // bridge, 60 to either side of y = 540, crosses.
        const bool west = From(x, y, 560.0f, 540.0f) <= 330.0f;
        const bool east = From(x, y, 1360.0f, 540.0f) <= 330.0f;
        const bool bridge = std::abs(y - 540.0f) <= 60.0f && x > 560.0f && x < 1360.0f;
        return !(west || east || bridge);
    };
    const ArenaShape shape = Measured(Mask(islands));
    EXPECT_GT(shape.Reach({960.0f, 300.0f}), 1.0f) << "between the islands";
    EXPECT_LT(shape.Reach({560.0f, 540.0f}), shape.Reach({960.0f, 540.0f}))
        << "an island's middle is safer ground than the bridge";
    // This line is on land all the way, yet the bridge's edges are too near for a limit of 0.72.
    EXPECT_FALSE(shape.ClearWay({560.0f, 540.0f}, {1360.0f, 540.0f}, 0.72f));
    // At y = 400 the line leaves land at about x = 859 and regains it at about 1061.
    EXPECT_FALSE(shape.ClearWay({560.0f, 400.0f}, {1360.0f, 400.0f}, 0.72f));
    for (int n = 0; n < 200; ++n)
    {
        const sf::Vector2f goal = shape.PointWithin(0.72f, static_cast<float>(n) / 200.0f, 0.5f);
        EXPECT_TRUE(OnThePlatform(islands, goal)) << goal.x << " " << goal.y;
    }
}
