#pragma once

#include <filesystem>

// The match's arena: the platform picture, the death-zone mask that matches it, the
// walls' sprite sheet and the floor decals, with their animation files.
class Arena
{
public:
    // The platform: an ellipse around the field middle.
    static constexpr float CentreX = 960.0f;
    static constexpr float CentreY = 540.0f;
    static constexpr float RadiusX = 760.0f;
    static constexpr float RadiusY = 420.0f;

    static bool Write(const std::filesystem::path& content);

private:
    static bool Platform(const std::filesystem::path& file);
    static bool DeathZoneMask(const std::filesystem::path& file);
    static bool Walls(const std::filesystem::path& content);
    static bool Decals(const std::filesystem::path& content);
};
