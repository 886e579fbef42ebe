/*
 * Keeps win counts by seat, where a seat is an index into a list that only ever grows, so a number
 * once given out stays valid. SeatOf turns a controller number into a seat and remembers the
 * answer; WinsOf, LastNumberOf and NoteNumber take that seat and treat one out of range as having
 * no wins and no number to read or note. CountMatch adds the win and reports the scores.
 */
#include "match/Scoreboard.h"

#include "Core/IniFile.h"
#include "input/InputManager.h"

#include <algorithm>

Scoreboard::Scoreboard(int limit, bool keep)
    : firstTo(std::clamp(limit, 0, MostWins)), keepColours(keep)
{
}

bool Scoreboard::ReadKeepColours(IniFile settings)
{
    return settings.Section("Series").Value("KeepColours") == "1";
}

std::optional<int> Scoreboard::LastNumberOf(int seat) const
{
    if (seat < 0 || static_cast<std::size_t>(seat) >= seats.size())
    {
        return std::nullopt;
    }
    return seats[static_cast<std::size_t>(seat)].lastNumber;
}

void Scoreboard::NoteNumber(int seat, int playerNumber)
{
    if (seat >= 0 && static_cast<std::size_t>(seat) < seats.size())
    {
        seats[static_cast<std::size_t>(seat)].lastNumber = playerNumber;
    }
}

int Scoreboard::ReadFirstTo(IniFile settings)
{
    const std::string text = settings.Section("Series").Value("FirstTo");
    // At most two digits keeps the value within 0 to MostWins before it is converted: "7" gives 7,
    // while "100" and "-1" give 0.
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        return 0;
    }
    return ToInt(text);
}

bool Scoreboard::IsGone(const InputManager& input, const Seat& seat) const
{
    const MouseState* record = input.GetMouse(seat.controller);
    return !record || !record->connected;
}

int Scoreboard::SeatOf(const InputManager& input, int controller)
{
    if (controller < 0)
    {
        return -1;
    }
    const auto slot = static_cast<std::size_t>(controller);
    // A controller number seen before keeps its seat, so names and connections matter only the
    // first time.
    if (slot < seatOfController.size() && seatOfController[slot] >= 0)
    {
        return seatOfController[slot];
    }
    const MouseState* record = input.GetMouse(controller);
    const std::string name = record ? record->name : "";
    int seat = -1;
    for (std::size_t n = 0; n < seats.size() && seat < 0; ++n)
    {
        // A seat whose controller is still connected is passed over, so two mice of the same name
        // plugged in together get a seat each.
        if (seats[n].name == name && IsGone(input, seats[n]))
        {
            seat = static_cast<int>(n);
        }
    }
    if (seat < 0)
    {
        seat = static_cast<int>(seats.size());
        seats.push_back(Seat{name, controller, 0, std::nullopt});
    }
    // The seat now follows the new controller; while that one is connected, no other of the same
    // name can take the seat.
    seats[static_cast<std::size_t>(seat)].controller = controller;
    if (slot >= seatOfController.size())
    {
        seatOfController.resize(slot + 1, -1);
    }
    seatOfController[slot] = seat;
    return seat;
}

int Scoreboard::WinsOf(int seat) const
{
    if (seat < 0 || static_cast<std::size_t>(seat) >= seats.size())
    {
        return 0;
    }
    return seats[static_cast<std::size_t>(seat)].wins;
}

Scoreboard::Outcome Scoreboard::CountMatch(const std::vector<int>& matchSeats,
                                           std::optional<int> winner)
{
    Outcome outcome;
    if (winner && *winner >= 0 && static_cast<std::size_t>(*winner) < seats.size())
    {
        Seat& scorer = seats[static_cast<std::size_t>(*winner)];
        ++scorer.wins;
        // A limit of 0 never ends a series. With a limit of 3, the third win does.
        outcome.seriesWon = firstTo > 0 && scorer.wins >= firstTo;
    }
    // The standings are copied before the wins are cleared below, so the winner of a series to 3
    // is reported with 3 and not 0.
    for (const int seat : matchSeats)
    {
        outcome.standings.push_back(Standing{seat, WinsOf(seat)});
    }
    if (outcome.seriesWon)
    {
        for (Seat& seat : seats)
        {
            seat.wins = 0;
        }
    }
    return outcome;
}
