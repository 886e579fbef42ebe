#pragma once

#include "input/mousekit/MouseEvent.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Who may take a controller: a page that presents the join code of this opening, while
// fewer than MostPhones phones hold one, from an address that has not just guessed wrong
// too often. Pages may only come from the game's own addresses. Display-free rules; the
// lobby asks them under its lock.
class PhoneDoor
{
public:
    static constexpr int MostPhones = 8;
    static constexpr int WrongCodesBeforeWait = 5;
    static constexpr EventTime WaitAfterWrongCodes = std::chrono::seconds(30);

    enum class Answer
    {
        Welcome,
        WrongCode,
        Wait, // this address guessed wrong too often: it waits before it may try again
        Full
    };

    using Clock = std::function<EventTime()>;

    // A door with a new four-digit code drawn from `random` (any source of random bits).
    PhoneDoor(Clock clock, std::function<unsigned()> random);

    const std::string& Code() const { return code; }
    // A new code, and every address may try afresh.
    void NewCode();
    Answer TryCode(const std::string& address, const std::string& code, int phonesHeld);
    // How long `address` still waits; zero when it may try.
    EventTime WaitLeft(const std::string& address) const;

    // Whether a WebSocket handshake's Origin header names one of the game's own pages:
    // "http://<address>:<port>" for one of `ownAddresses` (which include "127.0.0.1" and
    // "localhost"). A missing Origin is refused: every browser sends one.
    static bool OwnOrigin(const std::string& origin, const std::vector<std::string>& ownAddresses,
                          int port);

private:
    struct Guesses
    {
        int wrong = 0;
        EventTime waitUntil{};
    };
    Clock clock;
    std::function<unsigned()> random;
    std::string code;
    std::map<std::string, Guesses> guesses; // by address
};
