#include "Arena.h"

#include "AnimationSheet.h"
#include "Canvas.h"
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// How far a point lies inside the platform's ellipse: below 1 on it, above 1 off it.
float EllipseDistance(float x, float y)
{
    const float dx = (x - Arena::CentreX) / Arena::RadiusX;
    const float dy = (y - Arena::CentreY) / Arena::RadiusY;
    return std::sqrt(dx * dx + dy * dy);
}

// Hazard stripes round the rim: each stripe crosses the rim at a slant, the same all the way
// round, so the rim reads as an edge wherever a robot meets it.
class RimStripes
{
public:
    RimStripes()
    {
        // Arc length along the rim by the ellipse's own angle, to space the stripes evenly.
        lengths.resize(Steps + 1);
        for (std::size_t i = 1; i <= Steps; ++i)
        {
            const float angle = (static_cast<float>(i) - 0.5f) * 2.0f * Pi / Steps;
            lengths[i] = lengths[i - 1] + 2.0f * Pi / Steps *
                                              std::hypot(Arena::RadiusX * std::sin(angle),
                                                         Arena::RadiusY * std::cos(angle));
        }
        // A whole number of stripe pairs, so the last meets the first.
        const float pairs = std::round(lengths[Steps] / (2.0f * Width));
        scale = pairs * 2.0f * Width / lengths[Steps];
    }

    // Whether the rim point (x, y), `d` of the way out (Arena's EllipseDistance), is yellow.
    bool Yellow(float x, float y, float d) const
    {
        const float dx = x - Arena::CentreX;
        const float dy = y - Arena::CentreY;
        float angle = std::atan2(dy / Arena::RadiusY, dx / Arena::RadiusX);
        if (angle < 0.0f)
        {
            angle += 2.0f * Pi;
        }
        const float position = angle / (2.0f * Pi) * Steps;
        const auto step = std::min(static_cast<std::size_t>(position), Steps - 1);
        const float within = position - static_cast<float>(step);
        const float along = (lengths[step] + within * (lengths[step + 1] - lengths[step])) * scale;
        // How far out across the rim, in pixels: the distance's rise over its slope.
        const float slope = std::hypot(dx / (Arena::RadiusX * Arena::RadiusX),
                                       dy / (Arena::RadiusY * Arena::RadiusY)) /
                            d;
        const float across = (d - 1.0f) / slope;
        return static_cast<int>(std::floor((along + across) / Width)) % 2 == 0;
    }

private:
    static constexpr std::size_t Steps = 4096;
    static constexpr float Width = 24.0f; // of one stripe, along the rim
    static constexpr float Pi = 3.14159265f;
    std::vector<float> lengths;
    float scale = 1.0f;
};

// A metal crate seen from above, in a frame of `size` at (left, top).
void Crate(Canvas& sheet, int left, int top, int size)
{
    sheet.Rectangle(left + 2, top + 2, size - 4, size - 4, sf::Color(92, 70, 48));
    sheet.Rectangle(left + 8, top + 8, size - 16, size - 16, sf::Color(150, 110, 66));
    for (int i = 10; i < size - 10; ++i)
    {
        sheet.Rectangle(left + i, top + i, 4, 4, sf::Color(92, 70, 48));
        sheet.Rectangle(left + size - i - 4, top + i, 4, 4, sf::Color(92, 70, 48));
    }
}

// A low barrier: a glowing rail that bullets fly over.
void Rail(Canvas& sheet, int left, int top, int width, int height)
{
    sheet.Rectangle(left + 2, top + 4, width - 4, height - 8, sf::Color(40, 60, 80));
    sheet.Rectangle(left + 4, top + height / 2 - 3, width - 8, 6, sf::Color(90, 220, 255));
}
} // namespace

bool Arena::Platform(const fs::path& file)
{
    Canvas canvas(1920, 1080);
    canvas.VerticalGradient(sf::Color(6, 6, 16), sf::Color(20, 8, 26));
    const RimStripes stripes;
    for (int y = 0; y < 1080; ++y)
    {
        for (int x = 0; x < 1920; ++x)
        {
            const float d = EllipseDistance(Geometry::PixelCentre(x), Geometry::PixelCentre(y));
            if (d < 1.0f)
            {
                // Steel tiles, lighter towards the middle, with seams every 96 units.
                const bool seam = x % 96 < 3 || y % 96 < 3;
                const int shade = static_cast<int>(188 - 30 * d) - (seam ? 26 : 0);
                canvas.Blend(x, y,
                             sf::Color(static_cast<sf::Uint8>(shade - 8),
                                       static_cast<sf::Uint8>(shade - 2),
                                       static_cast<sf::Uint8>(shade + 6)));
            }
            else if (d < 1.04f)
            {
                // The rim warns of the drop.
                const bool yellow =
                    stripes.Yellow(Geometry::PixelCentre(x), Geometry::PixelCentre(y), d);
                canvas.Blend(x, y, yellow ? sf::Color(240, 190, 40) : sf::Color(40, 40, 40));
            }
            else if (d < 1.25f)
            {
                canvas.Blend(
                    x, y, sf::Color(200, 40, 60, static_cast<sf::Uint8>(90 * (1.25f - d) / 0.21f)));
            }
        }
    }
    return canvas.Save(file.string());
}

bool Arena::DeathZoneMask(const fs::path& file)
{
    // Black where a robot dies: everything beyond the platform's rim.
    Canvas mask(1920, 1080, sf::Color::White);
    for (int y = 0; y < 1080; ++y)
    {
        for (int x = 0; x < 1920; ++x)
        {
            if (EllipseDistance(Geometry::PixelCentre(x), Geometry::PixelCentre(y)) >= 1.04f)
            {
                mask.Rectangle(x, y, 1, 1, sf::Color::Black);
            }
        }
    }
    return mask.Save(file.string());
}

bool Arena::Walls(const fs::path& content)
{
    // Row 0: pictures; row 1: their masks (black where the wall is solid).
    Canvas sheet(300, 160, sf::Color::Transparent);
    Crate(sheet, 0, 0, 80);
    Rail(sheet, 80, 0, 220, 30);
    sheet.Rectangle(0, 80, 300, 80, sf::Color::White);
    sheet.Rectangle(2, 82, 76, 76, sf::Color::Black);
    sheet.Rectangle(82, 84, 216, 22, sf::Color::Black);
    return sheet.Save((content / "Gfx/Walls.png").string()) &&
           AnimationSheet::Write(
               content / "Animations/walls.xml",
               AnimationSheet::Line("crate", 0, 0, 1, 1, 80, 80, 100, true) +
                   AnimationSheet::Line("crate_mask", 0, 80, 1, 1, 80, 80, 100, true) +
                   AnimationSheet::Line("rail", 80, 0, 1, 1, 220, 30, 100, true) +
                   AnimationSheet::Line("rail_mask", 80, 80, 1, 1, 220, 30, 100, true));
}

bool Arena::Decals(const fs::path& content)
{
    Canvas sheet(512, 256, sf::Color::Transparent);
    // The emblem in the middle of the platform: two thin rings, quiet enough for the
    // countdown drawn over it. Beside it a scorch mark.
    for (float angle = 0.0f; angle < 6.2832f; angle += 0.01f)
    {
        sheet.Disc(128 + 112 * std::cos(angle), 128 + 112 * std::sin(angle), 3,
                   sf::Color(70, 100, 140, 60));
        sheet.Disc(128 + 84 * std::cos(angle), 128 + 84 * std::sin(angle), 1.5f,
                   sf::Color(70, 100, 140, 50));
    }
    sheet.Glow(384, 128, 110, sf::Color(30, 26, 22, 120));
    sheet.Glow(384, 128, 40, sf::Color(20, 16, 12, 120));
    return sheet.Save((content / "Gfx/Decals.png").string()) &&
           AnimationSheet::Write(
               content / "Animations/decals.xml",
               AnimationSheet::Line("emblem", 0, 0, 1, 1, 256, 256, 100, true) +
                   AnimationSheet::Line("scorch", 256, 0, 1, 1, 256, 256, 100, true));
}

bool Arena::Write(const fs::path& content)
{
    std::ofstream list(content / "Lists/Arena.txt", std::ios::binary);
    list << "Arena Content/Gfx/Arena.png\n"
            "arena_01_collision Content/Gfx/ArenaDeathZone.png\n"
            "walls Content/Gfx/Walls.png\n"
            "decals Content/Gfx/Decals.png\n";
    return static_cast<bool>(list) && Platform(content / "Gfx/Arena.png") &&
           DeathZoneMask(content / "Gfx/ArenaDeathZone.png") && Walls(content) && Decals(content);
}
