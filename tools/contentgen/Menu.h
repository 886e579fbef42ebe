#pragma once

#include <filesystem>

// The start menu's pictures: the floor with its fenced area and instructions, the fence
// posts drawn over the robots, and the start box with its mask and animations.
class Menu
{
public:
    // The fenced area the robots are kept in.
    static constexpr int FenceLeft = 300;
    static constexpr int FenceTop = 300;
    static constexpr int FenceRight = 1620;
    static constexpr int FenceBottom = 780;
    // The start box's frames and mask.
    static constexpr int BoxSize = 160;

    static bool Write(const std::filesystem::path& content);

private:
    static bool Background(const std::filesystem::path& file);
    static bool Foreground(const std::filesystem::path& file);
    static bool StartBox(const std::filesystem::path& content);
};
