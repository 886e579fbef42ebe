#pragma once

#include <filesystem>

// The short-lived pictures of a fight: the bullet with its collision mask, the sparks of a
// hit and the shock ring of two robots bouncing off each other, with their list and
// animation files.
class Effects
{
public:
    // The bullet's frame: long along +x, the way the game turns it to its flight.
    static constexpr int BulletWidth = 32;
    static constexpr int BulletHeight = 16;
    static constexpr int BulletFrames = 4;
    // The bullet's collision mask: a disc as wide as the bolt's core, the same in
    // every flight direction.
    static constexpr int BulletMaskSize = 10;
    static constexpr int HitSize = 64;
    static constexpr int BounceSize = 112;
    // Both bursts end on an empty frame, so they vanish when they stop.
    static constexpr int BurstFrames = 8;

    static bool Write(const std::filesystem::path& content);

private:
    static bool Bullet(const std::filesystem::path& content);
    static bool HitSparks(const std::filesystem::path& content);
    static bool BounceRing(const std::filesystem::path& content);
};
