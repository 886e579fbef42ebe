#pragma once

#include <string>

// How well a bot plays: how late it sees, how straight it aims, how fast its hand is and
// how much it dares. The three levels differ only in these.
struct BotLevel
{
    std::string name = "normal";
    float reactionTime = 180.0f; // milliseconds from something happening to the hand's answer
    float aimError = 8.0f;       // degrees a shot may go astray, either way
    float handSpeed = 50.0f;     // the most mouse counts the hand moves in one frame
    float edgeMargin = 0.7f;     // how far out (0 middle, 1 rim) it goes before turning back
    float pushAdvantage = 1.0f;  // how much heavier than its victim it must be to ram
    float charging = 0.6f;       // share of its plans in which it holds the right button for weight
    bool dodges = false;         // steps out of the way of bullets
};
