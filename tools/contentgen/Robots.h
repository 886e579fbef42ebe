#pragma once

#include <filesystem>
#include <string>

// Every player's robot: a sprite sheet per player with the rolling ball, the turret, its
// shots and its transformation in all sixteen directions; the shared bursts; the robots'
// collision mask; and the glowing circles that show whose robot is whose.
class Robots
{
public:
    static bool Write(const std::filesystem::path& content);

private:
    static bool PlayerSheets(const std::filesystem::path& content);
    static bool CollisionMask(const std::filesystem::path& file);
    static bool Circles(const std::filesystem::path& content);
    static std::string LowerCaseName(int player);
};
