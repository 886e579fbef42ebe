#pragma once

#include <filesystem>

// The three pickups that appear on the platform (energy, speed and turret damage): a
// glowing token each, told apart by the symbol on it, with a round collision mask.
class PowerUps
{
public:
    static constexpr int FrameSize = 56;
    static constexpr int Frames = 8;
    static constexpr float TokenRadius = 17.0f;
    // The mask covers the token with its dark outline; the halo around it does not count.
    static constexpr int MaskSize = 40;

    static bool Write(const std::filesystem::path& content);
};
