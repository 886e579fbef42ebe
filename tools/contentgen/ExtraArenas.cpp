#include "ExtraArenas.h"

#include "Canvas.h"
#include "Geometry.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr float RimWidth = 22.0f;   // the striped band inside the edge
constexpr float GlowWidth = 110.0f; // the red glow over the drop
constexpr int ThumbScale = 8;       // the sign's pictures are an eighth of the arena

// How far a point lies outside the platform, in view units: below 0 on it.
using Edge = std::function<float(float x, float y)>;

float Circle(float x, float y, float cx, float cy, float radius)
{
    return Geometry::Length(x - cx, y - cy) - radius;
}

// A box of half sizes (hx, hy) with corners rounded by `round`.
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float round)
{
    const float qx = std::abs(x - cx) - hx + round;
    const float qy = std::abs(y - cy) - hy + round;
    return Geometry::Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
           std::min(std::max(qx, qy), 0.0f) - round;
}

// An ellipse's distance, its rise over its slope: exact enough near the edge.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry)
{
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    const float k = Geometry::Length(dx, dy);
    const float slope = Geometry::Length(dx / rx, dy / ry) / std::max(k, 1.0e-6f);
    return (k - 1.0f) / std::max(slope, 1.0e-6f);
}

struct Plan
{
    const char* picture;   // its image alias, and its file's name under Content/Gfx
    const char* deathZone; // the mask's alias
    Edge edge;
};

// Two round islands joined by a narrow bridge: the bridge decides who gets the far side.
float TwinIsles(float x, float y)
{
    const float west = Circle(x, y, 560.0f, 540.0f, 330.0f);
    const float east = Circle(x, y, 1360.0f, 540.0f, 330.0f);
    const float bridge = RoundedBox(x, y, 960.0f, 540.0f, 420.0f, 62.0f, 8.0f);
    return std::min({west, east, bridge});
}

// A ring round a hole in the middle, where the robots start: the first push counts.
float Halo(float x, float y)
{
    const float outer = Ellipse(x, y, 960.0f, 540.0f, 700.0f, 420.0f);
    const float hole = Circle(x, y, 960.0f, 540.0f, 92.0f);
    return std::max(outer, -hole);
}

// A small yard, crowded with crates.
float Depot(float x, float y)
{
    return RoundedBox(x, y, 960.0f, 540.0f, 500.0f, 330.0f, 110.0f);
}

const std::vector<Plan>& Plans()
{
    static const std::vector<Plan> plans{{"Arena2", "arena_02_collision", TwinIsles},
                                         {"Arena3", "arena_03_collision", Halo},
                                         {"Arena4", "arena_04_collision", Depot}};
    return plans;
}

sf::Color Steel(int x, int y, float depth)
{
    // Steel tiles, lighter away from the edge, with seams every 96 units.
    const bool seam = x % 96 < 3 || y % 96 < 3;
    const float toMiddle = std::min(depth / 400.0f, 1.0f);
    const int shade = static_cast<int>(158 + 30 * toMiddle) - (seam ? 26 : 0);
    return sf::Color(static_cast<sf::Uint8>(shade - 8), static_cast<sf::Uint8>(shade - 2),
                     static_cast<sf::Uint8>(shade + 6));
}

// Hazard stripes slanting across the rim.
bool Yellow(int x, int y)
{
    return ((x + y) / 24) % 2 == 0;
}

bool Platform(const Plan& plan, const fs::path& file)
{
    Canvas canvas(Width, Height);
    canvas.VerticalGradient(sf::Color(6, 6, 16), sf::Color(20, 8, 26));
    for (int y = 0; y < Height; ++y)
    {
        for (int x = 0; x < Width; ++x)
        {
            const float d = plan.edge(Geometry::PixelCentre(x), Geometry::PixelCentre(y));
            if (d < -RimWidth)
            {
                canvas.Blend(x, y, Steel(x, y, -d));
            }
            else if (d < 0.0f)
            {
                canvas.Blend(x, y, Yellow(x, y) ? sf::Color(240, 190, 40) : sf::Color(40, 40, 40));
            }
            else if (d < GlowWidth)
            {
                canvas.Blend(
                    x, y,
                    sf::Color(200, 40, 60, static_cast<sf::Uint8>(90.0f * (1.0f - d / GlowWidth))));
            }
        }
    }
    return canvas.Save(file.string());
}

bool DeathZoneMask(const Plan& plan, const fs::path& file)
{
    // Black where a robot dies: everything beyond the rim.
    Canvas mask(Width, Height, sf::Color::White);
    for (int y = 0; y < Height; ++y)
    {
        for (int x = 0; x < Width; ++x)
        {
            if (plan.edge(Geometry::PixelCentre(x), Geometry::PixelCentre(y)) >= 0.0f)
            {
                mask.Rectangle(x, y, 1, 1, sf::Color::Black);
            }
        }
    }
    return mask.Save(file.string());
}

// The arena in small, each pixel the mean of a square of the picture's.
bool Thumbnail(const fs::path& from, const fs::path& to)
{
    sf::Image picture;
    if (!picture.loadFromFile(from.string()))
    {
        return false;
    }
    const unsigned width = picture.getSize().x / ThumbScale;
    const unsigned height = picture.getSize().y / ThumbScale;
    sf::Image small;
    small.create(width, height);
    for (unsigned y = 0; y < height; ++y)
    {
        for (unsigned x = 0; x < width; ++x)
        {
            unsigned sum[3] = {0, 0, 0};
            for (unsigned dy = 0; dy < ThumbScale; ++dy)
            {
                for (unsigned dx = 0; dx < ThumbScale; ++dx)
                {
                    const sf::Color c = picture.getPixel(x * ThumbScale + dx, y * ThumbScale + dy);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            }
            constexpr unsigned Count = ThumbScale * ThumbScale;
            small.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(sum[0] / Count),
                                     static_cast<sf::Uint8>(sum[1] / Count),
                                     static_cast<sf::Uint8>(sum[2] / Count)));
        }
    }
    return small.saveToFile(to.string());
}
} // namespace

bool ExtraArenas::Write(const fs::path& content)
{
    std::ofstream list(content / "Lists/Arena.txt", std::ios::binary | std::ios::app);
    bool ok = Thumbnail(content / "Gfx/Arena.png", content / "Gfx/ArenaSmall.png");
    list << "ArenaSmall Content/Gfx/ArenaSmall.png\n";
    for (const Plan& plan : Plans())
    {
        const std::string name = plan.picture;
        ok = ok && Platform(plan, content / ("Gfx/" + name + ".png")) &&
             DeathZoneMask(plan, content / ("Gfx/" + name + "DeathZone.png")) &&
             Thumbnail(content / ("Gfx/" + name + ".png"), content / ("Gfx/" + name + "Small.png"));
        list << name << " Content/Gfx/" << name << ".png\n"
             << plan.deathZone << " Content/Gfx/" << name << "DeathZone.png\n"
             << name << "Small Content/Gfx/" << name << "Small.png\n";
    }
    return ok && static_cast<bool>(list);
}
