#pragma once

#include "Colour.h"

#include <filesystem>

// The bursts a destroyed robot leaves behind, shared by all players: a round fiery blast with
// sparks for the ball, and a blast that throws off armour plates and smoke for the turret.
// Both end on an empty frame, so nothing is left on the floor.
class RobotBursts
{
public:
    static bool Write(const std::filesystem::path& content);

private:
    // A burst at (x, y) from its middle, `time` of the way through (0 to 1).
    static Colour Ball(float x, float y, float time);
    static Colour Tower(float x, float y, float time);
};
