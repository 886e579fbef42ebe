#include "Icons.h"

#include "Canvas.h"
#include "Light.h"
#include "Palette.h"
#include "RobotBall.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Rolling diagonally, so the tread band and the panels on both sides of it show at a glance.
const sf::Vector2f Heading(0.7071f, -0.7071f);
// Turned so that a row of bolts lies across the top of the ball.
constexpr float Roll = 0.35f;

// Below this size the ball's seams, grooves and bolts blur into a mottle: small icons show
// only its two armour halves and the tread band between them.
constexpr unsigned PlainBelow = 48;

// The ball fills most of the square; what is left holds its rim and shadow.
float BallRadius(unsigned size)
{
    return static_cast<float>(size) * 0.42f;
}

// The dark rim round the ball, at least a pixel wide, so that even the smallest icon stands
// out on a light or a dark panel.
float RimWidth(unsigned size)
{
    return std::max(1.0f, static_cast<float>(size) / 32.0f);
}

// The ball reduced to what a few pixels can show, at (x, y) from its centre in the sprite's
// units: armour in the player's colour, the steel band along the heading, the same light.
Colour PlainBall(float x, float y, const Colour& armour)
{
    const float nx = x / RobotBall::Radius;
    const float ny = y / RobotBall::Radius;
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    const float side = std::abs(ny * Heading.x - nx * Heading.y);
    const Colour band = Colour::From(sf::Color(150, 156, 170));
    const Colour seam = Colour::From(sf::Color(30, 30, 40));
    const Colour surface = side < 0.27f ? band : side < 0.4f ? seam : armour;
    return surface.Lit(Light::On(nx, ny, nz), 0.5f * Light::Gloss(nx, ny, nz, 24.0f));
}
} // namespace

bool Icons::WriteIcon(const fs::path& file, unsigned size)
{
    const RobotBall ball(Palette::Players[0].colour);
    const Colour armour = Colour::From(Palette::Players[0].colour);
    const float radius = BallRadius(size);
    const float rim = RimWidth(size);
    const float middle = static_cast<float>(size) / 2.0f - radius * 0.04f;
    // From icon pixels to the sprite's units, in which the ball has its game radius.
    const float scale = RobotBall::Radius / radius;
    const Colour rimColour = Colour::From(sf::Color(22, 24, 34));
    Canvas icon(size, size);
    const int whole = static_cast<int>(size);
    icon.Paint(0, 0, whole, whole,
               [&](float x, float y)
               {
                   const float dx = x - middle;
                   const float dy = y - middle;
                   const float distance = std::sqrt(dx * dx + dy * dy);
                   const Colour shadow = Light::Shadow(dx * scale, dy * scale, RobotBall::Radius);
                   if (distance >= radius + rim)
                   {
                       return shadow;
                   }
                   if (distance >= radius)
                   {
                       return rimColour;
                   }
                   const Colour surface = size < PlainBelow
                                              ? PlainBall(dx * scale, dy * scale, armour)
                                              : ball.At(dx * scale, dy * scale, Heading, Roll);
                   return surface.Over(rimColour);
               });
    fs::create_directories(file.parent_path());
    return icon.Save(file.string());
}

bool Icons::Write(const fs::path& theme)
{
    for (const unsigned size : Sizes)
    {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        if (!WriteIcon(theme / square / "apps" / "tinkerfell.png", size))
        {
            return false;
        }
    }
    return true;
}
