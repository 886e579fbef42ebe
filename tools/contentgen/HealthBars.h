#pragma once

#include <filesystem>

// The players' energy bars: for each player the filled bar in their colour and a dark
// frame with their name, plus the empty trough beneath and a highlight sweeping over
// them, all in one sheet. Every part is pivoted at its top-left corner, so the bar stays
// lined up with the frame whichever end the game cuts it from.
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

    static bool Write(const std::filesystem::path& content);
};
