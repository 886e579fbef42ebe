/*
 * Draws the robots' sprite sheets, the collision mask and the circle sheet, and writes the
 * animation files and the picture list that go with them. Robots::Write runs the steps in order
 * and stops at the first that fails. For the player sheets, SheetPainter draws each frame from a
 * black and a white robot and lets Canvas tint that pair for every player, so the sheets share one
 * layout and one set of animation lines. The frame constants at the top fix both where frames are
 * painted and what the animation lines say.
 */
#include "Robots.h"

#include "AnimationSheet.h"
#include "Canvas.h"
#include "Compass.h"
#include "Geometry.h"
#include "Light.h"
#include "Palette.h"
#include "RobotBall.h"
#include "RobotBursts.h"
#include "RobotTransformation.h"
#include "RobotTurret.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr float Pi = 3.14159265f;

// A player's sheet: one row per direction with the roll's frames and then the shot's, and a
// last row with the transformation. Resting shows the roll's first frame and the turret the
// shot's last, so neither needs frames of its own.
constexpr int Frame = 64;
constexpr int RollFrames = 8;
constexpr int FireFrames = 5;
constexpr int TransformFrames = 8;
constexpr int FireLeft = RollFrames * Frame;
// The transformation sits below the direction rows, so row numbers up to Compass::Directions - 1
// belong to directions. Its frames share the sheet's width and must not outnumber RollFrames +
// FireFrames, here 8 against 13.
constexpr int TransformTop = Compass::Directions * Frame;
constexpr int SheetWidth = (RollFrames + FireFrames) * Frame;
constexpr int SheetHeight = TransformTop + Frame;

// A shot: the barrel kicks back with a flash and then eases home.
struct Shot
{
    // Pixels taken off the barrel's reach. With the barrel fully out the tip lies at 28, so the
    // first frame's 3.5 brings it back to 24.5.
    float recoil;
    float flash;
};
// The last entry must stay at zero recoil and zero flash, because the Tower animation shows that
// frame as the turret at rest.
constexpr Shot ShotFrames[FireFrames] = {
    {3.5f, 1.0f}, {2.6f, 0.6f}, {1.7f, 0.25f}, {0.8f, 0.0f}, {0.0f, 0.0f}};

// The circle under each robot: one row of pulsing frames per player.
constexpr int CircleFrame = 80;
constexpr int CircleFrames = 8;

// A robot's parts, shaded for one colour.
struct Robot
{
    explicit Robot(sf::Color colour) : ball(colour), turret(colour), transformation(ball, turret) {}
    // A copy's transformation would still refer to the ball and turret of the robot it was copied
    // from, so copying is ruled out.
    Robot(const Robot&) = delete;
    Robot& operator=(const Robot&) = delete;

    // The ball and turret stand before the transformation because members are built in this order
    // and destroyed in reverse, so the parts it refers to exist for its whole life.
    const RobotBall ball;
    const RobotTurret turret;
    const RobotTransformation transformation;
};

// Paints the frames of every player's sheet at once, each from the robot drawn in black and in
// white.
class SheetPainter
{
public:
    // The robot at (x, y) from the middle of the frame.
    using Drawing = std::function<Colour(const Robot& robot, float x, float y)>;

    explicit SheetPainter(std::vector<Canvas::Tinting> tinted) : sheets(std::move(tinted)) {}

    // Paints one frame into all the sheets, with its corner at (left, top). The drawing runs twice
    // for each point asked for, once per robot, however many players there are. It must depend
    // only on its arguments and on values fixed for the frame, or the two results would not belong
    // together.
    void PaintFrame(int left, int top, const Drawing& drawing) const
    {
        const float middle = Frame / 2.0f;
        Canvas::PaintTinted(sheets, left, top, Frame, Frame,
                            [&](float x, float y)
                            {
                                // Canvas measures from the frame's corner, the drawings from its
                                // middle, hence the shift by 32.
                                return Canvas::Tinted{drawing(black, x - middle, y - middle),
                                                      drawing(white, x - middle, y - middle)};
                            });
    }

private:
    std::vector<Canvas::Tinting> sheets;
    const Robot black{sf::Color::Black};
    const Robot white{sf::Color::White};
};

// Builds the four animation lines of one direction. The positions must match those PlayerSheets
// paints at: the roll starts at x = 0, the shot at 512, and Tower picks the shot's fifth frame at
// 512 + 4 * 64 = 768.
std::string RobotAnimations(int direction)
{
    const std::string name = Compass::Name(direction);
    const int top = direction * Frame;
    return AnimationSheet::Line("Roll_" + name, 0, top, RollFrames, RollFrames, Frame, Frame, 50,
                                true) +
           AnimationSheet::Line("Rest_" + name, 0, top, 1, 1, Frame, Frame, 100, true) +
           AnimationSheet::Line("Tower_" + name, FireLeft + (FireFrames - 1) * Frame, top, 1, 1,
                                Frame, Frame, 100, true) +
           AnimationSheet::Line("Fire_" + name, FireLeft, top, FireFrames, FireFrames, Frame, Frame,
                                40, false);
}

// A ring in the player's colour that swells and brightens a little and back again. A faint
// dark edge keeps it visible on the light platform.
Colour CircleAt(float x, float y, const Colour& colour, float pulse)
{
    // With a pulse from -1 to 1 the radius runs from 29 to 32. That leaves 8 pixels to the side of
    // an 80-pixel frame, where the glow has faded to about 0.03.
    const float ring = 30.5f + 1.5f * pulse;
    const float off = Geometry::Length(x, y) - ring;
    // A narrow bell curve makes the bright line: 1 on the ring and about 0.14 two pixels off it.
    // The glow below uses a wider one, whose strength follows the pulse from 0.3 to 0.7.
    const float core = std::exp(-off * off / 2.0f);
    const float glow = std::exp(-off * off / 20.0f) * (0.5f + 0.2f * pulse);
    // This curve peaks 2.6 pixels from the ring on both sides, so the dark edge lines it inside
    // and out.
    const float edge = std::exp(-(std::abs(off) - 2.6f) * (std::abs(off) - 2.6f) / 0.8f);
    const Colour white{1.0f, 1.0f, 1.0f, 1.0f};
    // Core and glow add up to more than 1 on the ring itself, so the alpha is capped.
    const Colour light = colour.Towards(white, 0.35f * core).WithAlpha(std::min(1.0f, core + glow));
    return light.Over(colour.Lit(0.3f).WithAlpha(0.3f * edge));
}
} // namespace

// The list and the animation file names both take their names from here, which keeps them
// matching. `player` must be a valid index into Palette::Players.
std::string Robots::LowerCaseName(int player)
{
    std::string name = Palette::Players[player].name;
    // std::tolower is only defined for unsigned char values and EOF, so the characters are taken
    // as unsigned char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

bool Robots::PlayerSheets(const fs::path& content)
{
    // The painted pictures are saved from this vector at the end, so it gets its full size first
    // and must not grow while the tintings are in use.
    std::vector<Canvas> sheets(Palette::PlayerCount, Canvas(SheetWidth, SheetHeight));
    std::vector<Canvas::Tinting> tintings;
    for (int player = 0; player < Palette::PlayerCount; ++player)
    {
        tintings.push_back(
            {sheets[static_cast<std::size_t>(player)], Palette::Players[player].colour});
    }
    const SheetPainter painter(tintings);
    std::string lines;
    for (int direction = 0; direction < Compass::Directions; ++direction)
    {
        const sf::Vector2f facing = Compass::Facing(direction);
        const int top = direction * Frame;
        for (int frame = 0; frame < RollFrames; ++frame)
        {
            // Dividing by the number of frames stops the last one at 7/8 of PatternTurn, so the
            // first follows it one even step later and the loop shows no frame twice.
            const float roll = RobotBall::PatternTurn * static_cast<float>(frame) / RollFrames;
            painter.PaintFrame(frame * Frame, top,
                               [&](const Robot& robot, float x, float y) {
                                   // The shadow is laid under the ball here, whereas the turret
                                   // and the transformation already add their own.
                                   return robot.ball.At(x, y, facing, roll)
                                       .Over(Light::Shadow(x, y, RobotBall::Radius));
                               });
        }
        for (int frame = 0; frame < FireFrames; ++frame)
        {
            // The pose's barrel keeps its default of 1, fully out; only recoil and flash change
            // during a shot.
            RobotTurret::Pose pose;
            pose.recoil = ShotFrames[frame].recoil;
            pose.flash = ShotFrames[frame].flash;
            painter.PaintFrame(FireLeft + frame * Frame, top,
                               [&](const Robot& robot, float x, float y)
                               { return robot.turret.At(x, y, facing, pose); });
        }
        lines += RobotAnimations(direction);
    }
    for (int frame = 0; frame < TransformFrames; ++frame)
    {
        // Dividing by one less than the frame count makes the ends exact: frame 0 is the plain
        // turret at 0 and frame 7 the finished ball at 1.
        const float progress = static_cast<float>(frame) / (TransformFrames - 1);
        painter.PaintFrame(frame * Frame, TransformTop,
                           [&](const Robot& robot, float x, float y)
                           { return robot.transformation.At(x, y, progress); });
    }
    lines += AnimationSheet::Line("Transform", 0, TransformTop, TransformFrames, TransformFrames,
                                  Frame, Frame, 45, false);
    bool ok = true;
    for (int player = 0; ok && player < Palette::PlayerCount; ++player)
    {
        const std::string picture =
            "Gfx/Robot" + std::string(Palette::Players[player].name) + ".png";
        // A player's animation file is written only once the picture is saved. The first failure
        // ends the loop, leaving the files of earlier players in place.
        ok = sheets[static_cast<std::size_t>(player)].Save((content / picture).string()) &&
             AnimationSheet::Write(content / ("Animations/robot_" + LowerCaseName(player) + ".xml"),
                                   lines);
    }
    return ok;
}

bool Robots::CollisionMask(const fs::path& file)
{
    // Black inside the robot's 50-unit disc, white around it, nothing in between: the game
    // tests pixels for pure black.
    constexpr int Size = 50;
    Canvas mask(Size, Size, sf::Color::White);
    for (int y = 0; y < Size; ++y)
    {
        for (int x = 0; x < Size; ++x)
        {
            // One test per pixel centre decides the whole pixel, so the rim gets no blended greys.
            // A centre exactly on the rim counts as inside.
            if (Geometry::Length(Geometry::PixelCentre(x) - Size / 2.0f,
                                 Geometry::PixelCentre(y) - Size / 2.0f) <= Size / 2.0f)
            {
                mask.Rectangle(x, y, 1, 1, sf::Color::Black);
            }
        }
    }
    return mask.Save(file.string());
}

bool Robots::Circles(const fs::path& content)
{
    Canvas sheet(CircleFrame * CircleFrames, CircleFrame * Palette::PlayerCount);
    std::string lines;
    for (int player = 0; player < Palette::PlayerCount; ++player)
    {
        const Colour colour = Colour::From(Palette::Players[player].colour);
        const int top = player * CircleFrame;
        for (int frame = 0; frame < CircleFrames; ++frame)
        {
            // One full sine wave over the eight frames: the ring is widest at frame 2, narrowest
            // at frame 6, and frame 7 leads back into frame 0.
            const float pulse = std::sin(2.0f * Pi * static_cast<float>(frame) / CircleFrames);
            sheet.Paint(frame * CircleFrame, top, CircleFrame, CircleFrame,
                        [&](float x, float y)
                        {
                            const float middle = CircleFrame / 2.0f;
                            return CircleAt(x - middle, y - middle, colour, pulse);
                        });
        }
        lines += AnimationSheet::Line("circle_" + LowerCaseName(player), 0, top, CircleFrames,
                                      CircleFrames, CircleFrame, CircleFrame, 110, true);
    }
    return sheet.Save((content / "Gfx/RobotCircles.png").string()) &&
           AnimationSheet::Write(content / "Animations/circles.xml", lines);
}

bool Robots::Write(const fs::path& content)
{
    // Binary mode keeps the line ends as plain "\n" on every platform.
    std::ofstream list(content / "Lists/Robots.txt", std::ios::binary);
    for (int player = 0; player < Palette::PlayerCount; ++player)
    {
        list << "robot_" << LowerCaseName(player) << " Content/Gfx/Robot"
             << Palette::Players[player].name << ".png\n";
    }
    list << "robot_bursts Content/Gfx/RobotBursts.png\n"
            "CollisionMap Content/Gfx/RobotCollision.png\n"
            "circles Content/Gfx/RobotCircles.png\n";
    // Closing flushes what is still buffered, so the check below also catches a write that fails
    // late, as well as a file that never opened.
    list.close();
    return static_cast<bool>(list) && PlayerSheets(content) && RobotBursts::Write(content) &&
           CollisionMask(content / "Gfx/RobotCollision.png") && Circles(content);
}
