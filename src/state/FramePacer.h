#pragma once

#include <chrono>
#include <functional>
#include <optional>

// Starts the game's drawn frames on a steady schedule of frame lengths: at the game's 10 ms
// each frame takes one step of the rules, and no frame is drawn that nobody would see. It
// waits before a frame rather than after one: a frame reads its controllers right after the wait,
// as late as the schedule allows. A frame that overran begins a fresh schedule rather than rushing
// the next frames to catch up, so no two frames start closer than a frame length after it.
class FramePacer
{
public:
    // A moment on the system's monotonic clock.
    using Time = std::chrono::nanoseconds;

    // How the pacer reads the time and waits for a moment.
    struct Timing
    {
        std::function<Time()> now;
        std::function<void(Time)> sleepUntil;
    };
    // The monotonic clock, and sleeps that end at a moment of it rather than after a length
    // (a length would add every sleep's lateness to the schedule).
    static Timing SystemTiming();

    // A frame that starts later than its moment by at most this much keeps the schedule: a
    // sleeping thread wakes a little late, and the next frame makes up for it.
    static constexpr Time AllowedLateness = std::chrono::milliseconds(1);

    // Frames at least `frameLength` apart; zero lets every frame start at once.
    explicit FramePacer(Time frameLength, Timing timing = SystemTiming());

    // Waits for the next frame's moment and returns when the frame really starts. The first
    // frame starts at once.
    Time WaitForFrame();

private:
    Time frameLength;
    Timing timing;
    std::optional<Time> nextStart;
};
