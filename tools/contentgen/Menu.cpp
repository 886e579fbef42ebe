/*
 * Draws the start menu's full-screen floor and fence layers and an animated start button, and
 * writes them below the content folder with a picture list, an animation file and a mask. Write
 * runs the steps in turn and stops at the first failure, so files already written stay behind. The
 * fence layers share the Fence constants and the button's sheet, mask and animation lines share
 * BoxSize, which keeps separately saved files aligned with each other.
 */
#include "Menu.h"

#include "AnimationSheet.h"
#include "Canvas.h"
#include "TextRenderer.h"

#include <cmath>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
constexpr int Frames = 8;

// One frame of the start box: a pad whose glow follows `light` (0 dark, 1 full).
void Pad(Canvas& sheet, TextRenderer& text, int left, int top, float light)
{
    const int size = Menu::BoxSize;
    const float middle = size / 2.0f;
    const auto level = [light](int dark, int lit)
    {
        // `light` has to stay within 0 to 1, or the sum can leave the range of a Uint8. Halfway,
        // level(70, 220) gives 70 + 150 * 0.5 = 145.
        return static_cast<sf::Uint8>(static_cast<float>(dark) +
                                      static_cast<float>(lit - dark) * light);
    };
    sheet.Glow(static_cast<float>(left) + middle, static_cast<float>(top) + middle, middle,
               sf::Color(60, 255, 120, level(0, 160)));
    // The 16 pixel inset leaves a 128 pixel square in the 160 pixel cell. StartBox cuts the same
    // square into its mask, so the two insets must change together.
    sheet.Rectangle(left + 16, top + 16, size - 32, size - 32, sf::Color(30, 40, 36));
    sheet.Rectangle(left + 22, top + 22, size - 44, size - 44,
                    sf::Color(level(40, 60), level(70, 220), level(50, 110)));
    // Dark letters on the lit pad, light ones on the dark pad: readable in every frame.
    const sf::Color letters = light > 0.4f ? sf::Color(16, 36, 24) : sf::Color(200, 230, 210);
    text.DrawCentred(sheet, "START", 28, left + size / 2, top + size / 2 + 10, letters);
}

} // namespace

bool Menu::Background(const fs::path& file)
{
    Canvas canvas(1920, 1080);
    canvas.VerticalGradient(sf::Color(16, 18, 32), sf::Color(28, 20, 44));
    const int width = FenceRight - FenceLeft;
    const int height = FenceBottom - FenceTop;
    // The robots' yard: a tiled floor inside a lit fence.
    canvas.Rectangle(FenceLeft - 30, FenceTop - 30, width + 60, height + 60,
                     sf::Color(90, 200, 255, 50));
    // Painted over the wider translucent rectangle and under the floor, so only an 8 pixel border
    // of it stays visible; the order of the three matters.
    canvas.Rectangle(FenceLeft - 8, FenceTop - 8, width + 16, height + 16, sf::Color(90, 200, 255));
    canvas.Rectangle(FenceLeft, FenceTop, width, height, sf::Color(44, 52, 72));
    // The yard is 1320 pixels wide, so the last line falls at x = 1580 and the final column is a
    // half tile of 40. Its height of 480 divides evenly into six rows.
    for (int x = FenceLeft; x < FenceRight; x += 80)
    {
        canvas.Rectangle(x, FenceTop, 2, height, sf::Color(60, 70, 96));
    }
    for (int y = FenceTop; y < FenceBottom; y += 80)
    {
        canvas.Rectangle(FenceLeft, y, width, 2, sf::Color(60, 70, 96));
    }
    TextRenderer bold(TextRenderer::BoldFont);
    TextRenderer plain(TextRenderer::PlainFont);
    // Leaving here comes before Save, so a font that is not ready means no background picture is
    // written.
    if (!bold.IsReady() || !plain.IsReady())
    {
        return false;
    }
    bold.DrawCentred(canvas, "Tinkerfell", 130, 960, 200, sf::Color(235, 245, 255));
    plain.DrawCentred(canvas, "Move your mouse sideways to join", 48, 960, 900,
                      sf::Color(180, 220, 250));
    plain.DrawCentred(canvas, "Roll onto the START box to begin the match", 36, 960, 960,
                      sf::Color(140, 170, 200));
    plain.DrawCentred(canvas, "Esc quits    Q frees the cursor    keypad +/- music", 26, 960, 1056,
                      sf::Color(110, 120, 150));
    return canvas.Save(file.string());
}

bool Menu::Foreground(const fs::path& file)
{
    // Fence posts along the yard's edge, drawn over the robots rolling past them: one on
    // each corner and the rest evenly between, so no two stand side by side.
    Canvas canvas(1920, 1080);
    const auto post = [&canvas](float x, float y)
    {
        canvas.Disc(x, y, 11, sf::Color(20, 30, 44));
        canvas.Disc(x, y, 7, sf::Color(150, 225, 255));
    };
    // Four pixels outwards is the middle of the 8 pixel border that Background paints, so the
    // posts sit centred on it.
    const float left = FenceLeft - 4.0f;
    const float right = FenceRight + 4.0f;
    const float top = FenceTop - 4.0f;
    const float bottom = FenceBottom + 4.0f;
    // Rounding to a whole number of gaps makes the spacing fit the edge: 1328 / 110 rounds to 12
    // gaps of about 110.7 pixels, hence 13 posts.
    const int across = static_cast<int>(std::lround((right - left) / 110.0f));
    for (int i = 0; i <= across; ++i)
    {
        const float x = left + (right - left) * static_cast<float>(i) / static_cast<float>(across);
        post(x, top);
        post(x, bottom);
    }
    const int down = static_cast<int>(std::lround((bottom - top) / 120.0f));
    // Starts at 1 and stops before `down` because the loop above has already placed the corners.
    // With 488 / 120 rounded to 4, each side gets three posts, 122 pixels apart.
    for (int i = 1; i < down; ++i)
    {
        const float y = top + (bottom - top) * static_cast<float>(i) / static_cast<float>(down);
        post(left, y);
        post(right, y);
    }
    return canvas.Save(file.string());
}

bool Menu::StartBox(const fs::path& content)
{
    TextRenderer bold(TextRenderer::BoldFont);
    if (!bold.IsReady())
    {
        return false;
    }
    // Row 0: lighting up (played while a robot stands on the box); row 1: fading out.
    Canvas sheet(BoxSize * Frames, BoxSize * 2);
    for (int frame = 0; frame < Frames; ++frame)
    {
        // Dividing by Frames - 1 makes the last frame reach exactly 1. The sine in row 0 is then
        // back at its starting level of 0.75, so the loop joins up, and row 1 ends fully dark.
        const float rise = static_cast<float>(frame) / (Frames - 1);
        Pad(sheet, bold, frame * BoxSize, 0, 0.75f + 0.25f * std::sin(rise * 6.2832f));
        Pad(sheet, bold, frame * BoxSize, BoxSize, 0.15f * (1.0f - rise));
    }
    Canvas mask(BoxSize, BoxSize, sf::Color::White);
    mask.Rectangle(16, 16, BoxSize - 32, BoxSize - 32, sf::Color::Black);

    const auto animation = [](const char* id, int row, float delay, bool loop)
    {
        // The row offset must match where the loop above drew that row: row 1 starts at y = 160.
        return AnimationSheet::Line(id, 0, row * BoxSize, Frames, Frames, BoxSize, BoxSize, delay,
                                    loop);
    };
    return AnimationSheet::Write(content / "Animations/startbutton.xml",
                                 animation("startbutton_activate", 0, 60, true) +
                                     animation("startbutton_deactivate", 1, 80, false)) &&
           sheet.Save((content / "Gfx/StartButton.png").string()) &&
           mask.Save((content / "Gfx/StartButtonMask.png").string());
}

bool Menu::Write(const fs::path& content)
{
    // Opening the stream creates no folders, so Lists must already exist; otherwise the check
    // below fails before any picture is drawn.
    std::ofstream list(content / "Lists/Menu.txt", std::ios::binary);
    list << "MenuBackground Content/Gfx/MenuBackground.png\n"
            "MenuForeground Content/Gfx/MenuForeground.png\n"
            "startbutton Content/Gfx/StartButton.png\n"
            "startbutton_kollision Content/Gfx/StartButtonMask.png\n";
    return static_cast<bool>(list) && Background(content / "Gfx/MenuBackground.png") &&
           Foreground(content / "Gfx/MenuForeground.png") && StartBox(content);
}
