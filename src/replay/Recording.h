#pragma once

#include "replay/StepTimes.h"

#include <cstdint>
#include <string>
#include <vector>

// How a robot stood in the menu the moment its match began: what the match's copy keeps of
// it and the rules read.
struct RobotStart
{
    int form = 0; // the robot's PlayerState
    std::uint32_t flags = 0;
    float energy = 0.0f;
    float mass = 0.0f;
    float towerFriction = 0.0f;
    float speedFactor = 1.0f;
    float x = 0.0f; // where it stood, in view units
    float y = 0.0f;
    std::string facing; // compass-point name
    // Controller counts the robot had not taken in yet.
    std::int32_t pendingX = 0;
    std::int32_t pendingY = 0;
};

// One robot of a recorded match.
struct LineUpEntry
{
    int controller = 0;   // the controller number that steered it
    int playerNumber = 0; // its definition, "Player<n>", and so its colours
    std::string name;     // its victory name
    bool bot = false;
    RobotStart start;
};

struct Checkpoint
{
    std::uint64_t step = 0; // the hash is taken after this many steps
    std::uint64_t hash = 0;
};

// Everything that decides a match, as a replay file keeps it: the game and rules it was
// played with, the robots, every step's controller records and time, the clock's seconds
// the rules read, and the state's hash every CheckpointSteps steps to check a replay by.
struct Recording
{
    static constexpr std::uint64_t CheckpointSteps = 100;

    std::string gameVersion;
    std::uint64_t rulesHash = 0;  // of the level and settings files the match read
    std::string arena = "Level1"; // its section of the level file
    std::vector<LineUpEntry> lineUp;
    std::vector<long long> clockReads; // in the order the rules read them
    std::uint64_t stepCount = 0;
    StepTimes stepTimes;
    std::vector<std::string> tracks; // ControllerTrack bytes, one per line-up entry
    std::vector<Checkpoint> checkpoints;
    std::string result; // the victory text, or empty for a match left before its end
};
