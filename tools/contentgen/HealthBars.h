#pragma once

#include <filesystem>

// The players' energy bars: for each player the filled bar in their colour and a dark
// frame with their name, plus the empty trough beneath and a highlight sweeping over
// them, all in one sheet. Every part is pivoted at its top-left corner, so the bar stays
// lined up with the frame whichever end the game cuts it from. Above full energy the game
// cuts a bar wider than its frame: each bar has a row of its own in the sheet, its picture
// running on past both ends, so an overfull bar shows more of itself.
class HealthBars
{
public:
    static constexpr int BarWidth = 200;
    static constexpr int BarHeight = 18;
    static constexpr int FrameWidth = 224;
    static constexpr int FrameHeight = 52;
    // Where the bar's window lies in the frame: the game's bar offset.
    static constexpr int BarLeft = 12;
    static constexpr int BarTop = 24;
    static constexpr int EffectFrames = 24;
    // The longest a bar is drawn, from the end it keeps: the room between two bars on the
    // screen (the bar files' LongestBar).
    static constexpr int LongestBar = 330;
    static constexpr int Overflow = LongestBar - BarWidth;

    static bool Write(const std::filesystem::path& content);
};
