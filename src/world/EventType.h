#pragma once

#include <cstdint>

// What happened in a match; the names are also the commentator's section names.
// The values are fixed: the play state and the players post them by number.
enum class EventType : std::int32_t
{
    EnemyKilled = 0,
    PlayerDied = 1,
    GameWon = 2,
    GameLost = 3,
    GameStarted = 4,
    CapturePoint = 7,
    PlayerTakesDamage = 8,
    Inactivity = 9,
};
