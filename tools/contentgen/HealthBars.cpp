#include "HealthBars.h"

#include "AnimationSheet.h"
#include "Canvas.h"
#include "Palette.h"
#include "Shapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// The sheet: two rows of four frames, the trough, one row per bar (the bar with its overflow
// on either side), then the sweep.
constexpr int Columns = 4;
constexpr int TroughTop = 2 * HealthBars::FrameHeight;
constexpr int BarsTop = TroughTop + HealthBars::FrameHeight;
constexpr int BarRowWidth = HealthBars::Overflow + HealthBars::BarWidth + HealthBars::Overflow;
constexpr int SweepTop = BarsTop + Palette::PlayerCount * HealthBars::BarHeight;
constexpr int SweepRows = HealthBars::EffectFrames / Columns;
// Frames of the sweep that cross the bar; the rest are the pause between two sweeps.
constexpr int SweepFrames = 14;

const sf::Color White(255, 255, 255);
const sf::Color Black(0, 0, 0);

const sf::FloatRect Window(HealthBars::BarLeft, HealthBars::BarTop, HealthBars::BarWidth,
                           HealthBars::BarHeight);
const sf::FloatRect Bezel(HealthBars::BarLeft - 2, HealthBars::BarTop - 2, HealthBars::BarWidth + 4,
                          HealthBars::BarHeight + 4);

std::string Lowercase(std::string name)
{
    for (char& c : name)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

sf::IntRect FrameCell(int player)
{
    return {player % Columns * HealthBars::FrameWidth, player / Columns * HealthBars::FrameHeight,
            HealthBars::FrameWidth, HealthBars::FrameHeight};
}

// The full bar, the frame of its animation; its row runs on by the overflow on both sides.
sf::IntRect BarCell(int player)
{
    return {HealthBars::Overflow, BarsTop + player * HealthBars::BarHeight, HealthBars::BarWidth,
            HealthBars::BarHeight};
}

// The dark plate around the bar's window, with a light edge for the dark void and the
// player's colour round the window. The game writes the player's mark and name beside it,
// large enough to read on a small window.
void Frame(Canvas& sheet, int player)
{
    const Palette::PlayerLook& look = Palette::Players[player];
    const sf::IntRect cell = FrameCell(player);
    const Shapes::Distance window = Shapes::RoundedBox(Window, 0);
    const sf::FloatRect outline(0, 0, HealthBars::FrameWidth, HealthBars::FrameHeight);
    const sf::FloatRect plate(1, 1, HealthBars::FrameWidth - 2, HealthBars::FrameHeight - 2);
    Shapes::Fill(sheet, cell, Shapes::Without(Shapes::RoundedBox(outline, 11), window),
                 sf::Color(160, 174, 198));
    Shapes::Fill(sheet, cell, Shapes::Without(Shapes::RoundedBox(plate, 10), window),
                 sf::Color(20, 24, 36));
    Shapes::Fill(sheet, cell,
                 Shapes::Within(Shapes::RoundedBox(plate, 10),
                                Shapes::RoundedBox({1, 1, HealthBars::FrameWidth - 2.0f, 8}, 0)),
                 sf::Color(255, 255, 255, 18));
    Shapes::Fill(sheet, cell, Shapes::Without(Shapes::RoundedBox(Bezel, 3), window),
                 Shapes::Mix(look.colour, Black, 0.25f));
}

// The empty trough, seen through the frame's window.
void Trough(Canvas& sheet)
{
    const sf::IntRect cell(0, TroughTop, HealthBars::FrameWidth, HealthBars::FrameHeight);
    Shapes::Fill(sheet, cell, Shapes::RoundedBox(Bezel, 3), sf::Color(8, 10, 16));
    Shapes::Fill(sheet, cell, Shapes::RoundedBox(Window, 0), sf::Color(32, 36, 50));
    Shapes::Fill(sheet, cell, Shapes::RoundedBox({Window.left, Window.top, Window.width, 4}, 0),
                 sf::Color(10, 12, 18, 150));
    for (int x = HealthBars::BarLeft + 20; x < HealthBars::BarLeft + HealthBars::BarWidth; x += 20)
    {
        sheet.Rectangle(x, TroughTop + HealthBars::BarTop + 5, 1, HealthBars::BarHeight - 8,
                        sf::Color(60, 68, 90));
    }
}

// The filled bar: the player's colour with a shine along the top, shaded below, and a
// notch every tenth so the energy left can be counted at a glance. It runs on, notches and
// all, through the overflow either side.
void Bar(Canvas& sheet, int player)
{
    const sf::Color colour = Palette::Players[player].colour;
    const sf::IntRect cell = BarCell(player);
    for (int y = 0; y < HealthBars::BarHeight; ++y)
    {
        const float below = static_cast<float>(y) / (HealthBars::BarHeight - 1);
        sf::Color row = Shapes::Mix(colour, Black, 0.4f * below * below);
        if (y >= 2 && y <= 5)
        {
            row = Shapes::Mix(row, White, 0.55f - 0.08f * static_cast<float>(y - 2));
        }
        else if (y < 2)
        {
            row = Shapes::Mix(row, White, 0.25f);
        }
        for (int x = -HealthBars::Overflow; x < HealthBars::BarWidth + HealthBars::Overflow; ++x)
        {
            // Not at the bar's ends: an empty bar's edge would show a notch.
            const bool notch = x % 20 == 0 && x != 0 && x != HealthBars::BarWidth;
            sheet.Blend(cell.left + x, cell.top + y, notch ? Shapes::Mix(row, Black, 0.25f) : row);
        }
    }
}

// A stripe across the bar, leaning forwards, centred on `middle`.
Shapes::Distance Stripe(float middle, float halfWidth)
{
    const float lean = HealthBars::BarHeight * 0.3f;
    const float bottom = HealthBars::BarHeight;
    return Shapes::Polygon({{middle - halfWidth + lean, 0},
                            {middle + halfWidth + lean, 0},
                            {middle + halfWidth - lean, bottom},
                            {middle - halfWidth - lean, bottom}});
}

// One frame of the highlight: a soft stripe crossing the bar, or nothing during the pause.
void Sweep(Canvas& sheet, int frame)
{
    if (frame >= SweepFrames)
    {
        return;
    }
    const sf::IntRect cell(frame % Columns * HealthBars::BarWidth,
                           SweepTop + frame / Columns * HealthBars::BarHeight, HealthBars::BarWidth,
                           HealthBars::BarHeight);
    const float middle =
        -24 + (HealthBars::BarWidth + 48.0f) * static_cast<float>(frame) / (SweepFrames - 1);
    Shapes::Fill(sheet, cell, Stripe(middle, 8), sf::Color(255, 255, 255, 30));
    Shapes::Fill(sheet, cell, Stripe(middle, 3), sf::Color(255, 255, 255, 45));
}

std::string Animations()
{
    const auto topLeft = [](const std::string& id, int x, int y, int columns, int frames, int width,
                            int height, float delay)
    { return AnimationSheet::Line(id, x, y, columns, frames, width, height, 0, 0, delay, true); };
    std::string lines;
    for (int player = 0; player < Palette::PlayerCount; ++player)
    {
        const std::string name = Lowercase(Palette::Players[player].name);
        const sf::IntRect frame = FrameCell(player);
        const sf::IntRect bar = BarCell(player);
        lines +=
            topLeft("frame_" + name, frame.left, frame.top, 1, 1, frame.width, frame.height, 100);
        lines += topLeft("bar_" + name, bar.left, bar.top, 1, 1, bar.width, bar.height, 100);
    }
    lines += topLeft("background", 0, TroughTop, 1, 1, HealthBars::FrameWidth,
                     HealthBars::FrameHeight, 100);
    lines += topLeft("effect", 0, SweepTop, Columns, HealthBars::EffectFrames, HealthBars::BarWidth,
                     HealthBars::BarHeight, 60);
    return lines;
}
} // namespace

bool HealthBars::Write(const fs::path& content)
{
    Canvas sheet(std::max(Columns * FrameWidth, BarRowWidth), SweepTop + SweepRows * BarHeight);
    for (int player = 0; player < Palette::PlayerCount; ++player)
    {
        Frame(sheet, player);
        Bar(sheet, player);
    }
    Trough(sheet);
    for (int frame = 0; frame < EffectFrames; ++frame)
    {
        Sweep(sheet, frame);
    }
    std::ofstream list(content / "Lists/HealthBars.txt", std::ios::binary);
    list << "healthbars Content/Gfx/HealthBars.png\n";
    return static_cast<bool>(list) && sheet.Save((content / "Gfx/HealthBars.png").string()) &&
           AnimationSheet::Write(content / "Animations/healthbars.xml", Animations());
}
