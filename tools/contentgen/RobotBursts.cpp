/*
 * Paints two explosions, one for the ball and one for the tower, as the two rows of a single
 * sheet, and writes the animations that play them. Each effect is a function from a pixel's offset
 * from the cell's centre and a time from 0 to 1 to a colour, and the layers are stacked with Over,
 * the last one on top. No state passes between frames or pixels: all variation comes from hashing
 * whole numbers, so any pixel can be computed by itself. Reaches are chosen against the 64 pixels
 * between centre and cell edge.
 */
#include "RobotBursts.h"

#include "AnimationSheet.h"
#include "Canvas.h"
#include "Compass.h"
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace fs = std::filesystem;

namespace
{
constexpr float Pi = 3.14159265f;
constexpr int Frame = 128;
constexpr int Frames = 12;

// A repeatable pseudo-random number in 0..1 for a pair of whole numbers, so every build draws
// the same bursts.
float Scatter(int x, int y)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products still
    // give the same value on every platform.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h ^ (h >> 16)) / 4294967295.0f;
}

// Smooth value noise in 0..1: ragged flame edges and billowing smoke.
float Noise(float x, float y)
{
    // Floor rather than a plain cast, as offsets can be negative: -0.3 belongs to cell -1 at
    // fraction 0.7, whereas a cast would put it in cell 0.
    const float left = std::floor(x);
    const float top = std::floor(y);
    const int ix = static_cast<int>(left);
    const int iy = static_cast<int>(top);
    // Flat at both ends, so neighbouring cells join without a visible crease.
    const auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float u = smooth(x - left);
    const float v = smooth(y - top);
    const float upper = Scatter(ix, iy) + (Scatter(ix + 1, iy) - Scatter(ix, iy)) * u;
    const float lower = Scatter(ix, iy + 1) + (Scatter(ix + 1, iy + 1) - Scatter(ix, iy + 1)) * u;
    return upper + (lower - upper) * v;
}

// Noise around a circle, so a ragged rim closes on itself.
float RimNoise(float x, float y, float seed)
{
    // The point is moved onto a circle of radius 3, so only its direction matters. The lower bound
    // avoids dividing by zero at the centre.
    const float distance = std::max(Geometry::Length(x, y), 0.001f);
    const float cx = 3.0f * x / distance;
    const float cy = 3.0f * y / distance;
    // The weights add up to 1, which keeps the sum within 0..1.
    return 0.65f * Noise(cx + seed, cy + 5.0f) + 0.35f * Noise(2.0f * cx + 11.0f, 2.0f * cy + seed);
}

// Quick start and gentle stop: t = 0.5 already gives 0.75.
float EaseOut(float t)
{
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Fire by its heat: white hot, yellow, orange, red, then sooty smoke.
Colour FireColour(float heat)
{
    // Ordered from coldest to hottest.
    static const Colour ramp[] = {{0.16f, 0.14f, 0.14f, 1.0f},
                                  {0.72f, 0.14f, 0.05f, 1.0f},
                                  {1.0f, 0.48f, 0.08f, 1.0f},
                                  {1.0f, 0.84f, 0.3f, 1.0f},
                                  {1.0f, 1.0f, 0.9f, 1.0f}};
    const float position = std::clamp(heat, 0.0f, 1.0f) * 4.0f;
    // Capped at 3 so that low + 1 stays inside the table at full heat. Heat 0.6 gives position
    // 2.4, which is 0.4 of the way from orange to yellow.
    const int low = std::min(static_cast<int>(position), 3);
    return ramp[low].Towards(ramp[low + 1], position - static_cast<float>(low));
}

// The fireball: it swells fast, cools from the rim inwards and turns to smoke.
Colour Fireball(float x, float y, float time, float size, float seed)
{
    const float radius = size * (0.55f + 0.45f * EaseOut(time));
    // The rim varies between 0.78 and 1.18 of the radius. At size 48 that is at most about 57
    // pixels, inside the cell. Shifting the seed with time makes the rim flicker.
    const float ragged = radius * (0.78f + 0.4f * RimNoise(x, y, seed + 3.0f * time));
    const float depth = 1.0f - Geometry::Length(x, y) / ragged;
    if (depth <= 0.0f)
    {
        return {};
    }
    const float swirl = Noise(x * 0.15f + seed, y * 0.15f - 4.0f * time);
    const float cooling = 1.0f - 0.9f * time;
    // Falls from 1 to 0.1 and is squared below, so by the end even the core is down at the sooty
    // end of the ramp.
    const float heat = (0.45f + 0.9f * depth + 0.25f * swirl) * cooling * cooling;
    // Opaque from a quarter of the way in, with a soft edge outside that.
    const float alpha = std::min(1.0f, depth * 4.0f) * (1.0f - time * time) * (0.8f + 0.2f * swirl);
    return FireColour(heat).WithAlpha(alpha);
}

// Sparks flung straight out, each a short streak that burns out on its own.
Colour Sparks(float x, float y, float time, int count, float seed)
{
    Colour colour;
    for (int spark = 0; spark < count; ++spark)
    {
        // The seed and the two numbers after it pick separate random values for angle, speed and
        // life. Callers keep their seeds apart so that bursts do not share sparks.
        const float angle = 2.0f * Pi * Scatter(spark, static_cast<int>(seed));
        const float speed = 34.0f + 22.0f * Scatter(spark, static_cast<int>(seed) + 1);
        const float life = 0.55f + 0.45f * Scatter(spark, static_cast<int>(seed) + 2);
        const float fade = 1.0f - time / life;
        if (fade <= 0.0f)
        {
            continue;
        }
        // Reaches at most 6 + 56 = 62 pixels, while the streak behind it shortens from 16 to 4.
        const float head = 6.0f + speed * EaseOut(time);
        const float tail = head - 4.0f - 12.0f * (1.0f - time);
        // Turns the point into the spark's own axes, along its flight and across it.
        const float along = x * std::cos(angle) + y * std::sin(angle);
        const float across = y * std::cos(angle) - x * std::sin(angle);
        // Zero beside the streak and the overshoot past either end, so the length taken below is
        // the distance to a segment with round ends.
        const float beyond = along > head ? along - head : along < tail ? tail - along : 0.0f;
        // Full brightness within 0.6 pixels of the streak, gone at 1.6.
        const float glow = std::min(1.0f, 1.6f * (1.0f - Geometry::Length(beyond, across) / 1.6f));
        if (glow > 0.0f)
        {
            const float toHead = std::clamp((along - tail) / (head - tail), 0.0f, 1.0f);
            const Colour sparkColour{1.0f, 0.45f + 0.5f * toHead, 0.1f + 0.6f * toHead,
                                     glow * std::min(1.0f, 2.0f * fade) * (0.4f + 0.6f * toHead)};
            colour = sparkColour.Over(colour);
        }
    }
    return colour;
}

// The pressure wave: a thin bright ring that races out and fades.
Colour ShockRing(float x, float y, float time)
{
    // Distance from the ring's crest, whose radius runs from 8 to 60. The power below 1 makes it
    // race at first.
    const float off = Geometry::Length(x, y) - (8.0f + 52.0f * std::pow(time, 0.6f));
    const float fade = (1.0f - time) * (1.0f - time);
    return Colour{1.0f, 0.95f, 0.8f, 0.75f * fade * std::exp(-off * off / 4.0f)};
}

// Smoke puffs that roll outwards and thin away.
Colour Smoke(float x, float y, float time)
{
    constexpr int Puffs = 7;
    Colour colour;
    for (int puff = 0; puff < Puffs; ++puff)
    {
        // Each puff has its own seventh of the circle and strays over at most 0.6 of it, so the
        // puffs are uneven but never bunch up on one side.
        const float angle =
            2.0f * Pi * (static_cast<float>(puff) + 0.6f * Scatter(puff, 40)) / Puffs;
        // At most 38 pixels out with a radius of 21, which keeps the smoke within 59.
        const float reach = 10.0f + (18.0f + 10.0f * Scatter(puff, 41)) * EaseOut(time);
        const float radius = 9.0f + 12.0f * time;
        const float px = x - reach * std::cos(angle);
        const float py = y - reach * std::sin(angle);
        const float depth = 1.0f - Geometry::Length(px, py) / radius;
        if (depth > 0.0f)
        {
            const float billow =
                Noise(px * 0.25f + static_cast<float>(puff) * 7.0f, py * 0.25f + time * 2.0f);
            // Lighter towards the upper left of each puff, which makes it look round.
            const float grey = 0.26f + 0.18f * billow - 0.08f * (px + py) / radius;
            const Colour smoke{grey, grey * 0.97f, grey * 0.95f,
                               std::min(1.0f, depth * 2.5f) * 0.7f * (1.0f - time)};
            colour = smoke.Over(colour);
        }
    }
    return colour;
}

// Armour plates blown off the turret, tumbling outwards; they rise towards the viewer and
// fall back, so they grow and shrink a little on the way.
Colour Plates(float x, float y, float time)
{
    constexpr int Count = 9;
    Colour colour;
    for (int plate = 0; plate < Count; ++plate)
    {
        const float angle =
            2.0f * Pi * (static_cast<float>(plate) + 0.5f * Scatter(plate, 50)) / Count;
        const float reach = 8.0f + (30.0f + 20.0f * Scatter(plate, 51)) * EaseOut(time);
        // Turns up to 7 radians either way over the burst.
        const float spin = (Scatter(plate, 52) - 0.5f) * 14.0f * time + angle;
        const float scale = 1.0f + 0.45f * std::sin(Pi * time);
        const float px = x - reach * std::cos(angle);
        const float py = y - reach * std::sin(angle);
        // Dividing by the scale enlarges the plate, which peaks at 1.45 times its size halfway
        // through.
        const float along = (px * std::cos(spin) + py * std::sin(spin)) / scale;
        const float across = (py * std::cos(spin) - px * std::sin(spin)) / scale;
        const float halfLength = 4.0f;
        const float halfWidth = 2.6f;
        if (std::abs(along) < halfLength && std::abs(across) < halfWidth)
        {
            // Steel, lit on the edge facing the light and scorched on the rest.
            const bool rim =
                std::abs(along) > halfLength - 1.0f || std::abs(across) > halfWidth - 1.0f;
            const float shine = rim ? 0.85f : 0.45f + 0.1f * std::cos(spin * 2.0f);
            // Stays opaque until three quarters of the time has passed, then fades out.
            const Colour steel{shine, shine * 0.98f, shine * 1.05f,
                               std::min(1.0f, 4.0f * (1.0f - time))};
            colour = steel.Over(colour);
        }
    }
    return colour;
}
} // namespace

Colour RobotBursts::Ball(float x, float y, float time)
{
    Colour colour = Fireball(x, y, time, 48.0f, 1.0f);
    colour = ShockRing(x, y, time).Over(colour);
    return Sparks(x, y, time, 28, 10.0f).Over(colour);
}

Colour RobotBursts::Tower(float x, float y, float time)
{
    Colour colour = Smoke(x, y, time);
    // Runs a quarter faster, so the fire is gone at time 0.8 and leaves smoke and plates behind.
    // The cap stops time passing 1, where the fireball's alpha would turn negative.
    colour = Fireball(x, y, std::min(1.0f, time * 1.25f), 40.0f, 20.0f).Over(colour);
    colour = Plates(x, y, time).Over(colour);
    return Sparks(x, y, time, 10, 30.0f).Over(colour);
}

bool RobotBursts::Write(const fs::path& content)
{
    Canvas sheet(Frame * Frames, Frame * 2);
    // Everything fades with the time left, so the last frame comes out empty.
    for (int frame = 0; frame < Frames; ++frame)
    {
        // Divided by 11, so the twelfth frame lands exactly on time 1.
        const float time = static_cast<float>(frame) / (Frames - 1);
        const float middle = Frame / 2.0f;
        sheet.Paint(frame * Frame, 0, Frame, Frame,
                    [&](float x, float y) { return Ball(x - middle, y - middle, time); });
        sheet.Paint(frame * Frame, Frame, Frame, Frame,
                    [&](float x, float y) { return Tower(x - middle, y - middle, time); });
    }
    std::string lines;
    for (int direction = 0; direction < Compass::Directions; ++direction)
    {
        // Every direction gets its own animation name, but all of them point at the same row, as
        // the bursts look the same whichever way the robot faces.
        const std::string name = Compass::Name(direction);
        lines += AnimationSheet::Line("BallBurst_" + name, 0, 0, Frames, Frames, Frame, Frame, 45,
                                      false) +
                 AnimationSheet::Line("TowerBurst_" + name, 0, Frame, Frames, Frames, Frame, Frame,
                                      45, false);
    }
    return sheet.Save((content / "Gfx/RobotBursts.png").string()) &&
           AnimationSheet::Write(content / "Animations/robot_bursts.xml", lines);
}
