#pragma once

#include "Core/IniFile.h"

#include <optional>
#include <string>
#include <vector>

class InputManager;

// The wins of an evening's play, kept for as long as the game runs and never saved. A win
// belongs to the controller that drove the robot, not to the robot's colour: a mouse, pad
// or bot that leaves and joins again, even after being unplugged, finds its wins waiting.
// With a limit, the first controller to reach it wins the series and everyone starts again
// from nothing.
class Scoreboard
{
public:
    // A number of wins that ends a series; 0: no limit. `keepColours`: a controller that
    // played before gets its last player number back when it joins again and the number
    // is free.
    explicit Scoreboard(int firstTo = 0, bool keepColours = false);

    // The largest limit the settings and the command line accept.
    static constexpr int MostWins = 99;
    // The limit of "Settings.ini" [Series] FirstTo; 0 (no limit) when it is absent or no
    // whole number from 0 to MostWins.
    static int ReadFirstTo(IniFile settings);
    int FirstTo() const { return firstTo; }
    // "Settings.ini" [Series] KeepColours: on for 1, off otherwise (and when absent).
    static bool ReadKeepColours(IniFile settings);
    bool KeepsColours() const { return keepColours; }
    // The player number `seat` last played a match as; none before its first match.
    std::optional<int> LastNumberOf(int seat) const;
    // Seat `seat` plays a match as player `playerNumber`.
    void NoteNumber(int seat, int playerNumber);

    // Who controller `controller` of `input` is: the same seat for as long as the game runs.
    // A controller seen for the first time takes over the seat of a gone controller of the
    // same name (a mouse plugged in again), or gets a new one.
    int SeatOf(const InputManager& input, int controller);
    int WinsOf(int seat) const;

    // One seat as a match's standings show it.
    struct Standing
    {
        int seat = 0;
        int wins = 0;
    };
    // What a match's end did to the scores.
    struct Outcome
    {
        std::vector<Standing> standings; // the match's seats, in its order, after the match
        bool seriesWon = false;          // the winner reached the limit: scores start again
    };
    // Counts a match of `seats`; `winner` (one of them) scores, none after a draw.
    Outcome CountMatch(const std::vector<int>& seats, std::optional<int> winner);

private:
    struct Seat
    {
        std::string name;   // the controller's device name
        int controller = 0; // the controller that holds it now
        int wins = 0;
        std::optional<int> lastNumber; // the player it last played as
    };

    bool IsGone(const InputManager& input, const Seat& seat) const;

    int firstTo;
    bool keepColours;
    std::vector<Seat> seats;           // by seat number
    std::vector<int> seatOfController; // by controller number; -1 when not seen yet
};
