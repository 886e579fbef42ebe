#pragma once

#include <vector>

// What taking a pickup sounds like, one short sound per kind, each telling at once what
// the robot got: energy chimes upwards, speed whooshes past, turret damage racks a bolt.
class PickUpSounds
{
public:
    static std::vector<float> Energy();
    static std::vector<float> Speed();
    static std::vector<float> Damage();
};
