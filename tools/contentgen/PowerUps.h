#pragma once

#include <filesystem>
#include <string>

// The three pickups that appear on the platform (energy, speed and turret damage): a
// glowing token each, told apart by the symbol on it, with a round collision mask; and
// what a robot taking one sees and hears: a flash of the token's symbol and a sound, both
// filed under the kind's pick-up name.
class PowerUps
{
public:
    static constexpr int FrameSize = 56;
    static constexpr int Frames = 8;
    static constexpr float TokenRadius = 17.0f;
    // The mask covers the token with its dark outline; the halo around it does not count.
    static constexpr int MaskSize = 40;
    // The pick-up flash: a ring running out while the symbol rises and fades; it ends on
    // an empty frame, so it vanishes when it stops.
    static constexpr int PickUpSize = 112;
    static constexpr int PickUpFrames = 12;

    // Pictures, animations, sounds and the picture list.
    static bool Write(const std::filesystem::path& content);
    // The lines of the sound list that name the pick-up sounds.
    static std::string SoundList();
};
