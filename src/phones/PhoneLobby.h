#pragma once

#include "input/mousekit/MouseEvent.h"
#include "phones/PhoneDoor.h"
#include "phones/PhoneMessage.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the phones' messages meet the game: the server's threads hand in what each
// connection says and get the answer to send back; the game thread takes the controllers'
// events from here at each poll. Every member locks, so both sides may call at once.
//
// A phone that presents the right code becomes a device of the lobby, numbered from 0 in
// order of arrival and never renumbered, and is handed a ticket. A phone whose connection
// drops keeps its device for Grace: its buttons are let go at once, and a connection that
// comes "back" with the ticket in that time steers the same robot again. After Grace, or
// when the room closes, the device disconnects for good.
//
// A state message is applied whole: the difference between its totals and those last
// applied becomes motion, its button levels become presses and releases, and one with a
// sequence number not above the last applied is late and changes nothing. The events are
// stamped with the moment the message arrived, so they go to the step it arrived in, or, when
// the phone's previous state arrived less than a step before, to the step after that one's.
class PhoneLobby
{
public:
    using ConnectionId = unsigned long long;
    static constexpr EventTime Grace = std::chrono::seconds(30);
    // The most one state moves on either axis, in counts: the page sends at most a drag of 20
    // and a flick of 60 at once, and no robot can take a jump of millions.
    static constexpr int LongestMove = 200;
    // A phone's states are stamped at least one step of the rules apart, so that states the
    // network bunched up go to steps of their own: two drags of 20 counts in one step would be
    // a flick of 40 and fire a turret. A page that sends faster than the steps go is held back
    // at most LongestHold.
    static constexpr EventTime StateSpacing = std::chrono::milliseconds(10);
    static constexpr EventTime LongestHold = std::chrono::milliseconds(50);

    // What to send back to the connection, and whether to close it after.
    struct Answer
    {
        std::string text; // empty: nothing to send
        bool close = false;
        // One line for the game's output when the connection was refused for what it sent.
        std::string complaint;
    };

    PhoneLobby(PhoneDoor::Clock clock, std::function<unsigned()> random);

    // The server's side (any thread).
    // A message of `connection`, from `address` (the phone's IP address, for the lock-out).
    // Join: "welcome <ticket> <phone ordinal> <colour>" (the colour "none" until its robot
    // joins, see Paint) or "refused code" / "refused wait <seconds>" / "refused full", which
    // leave the connection open for another try; back: "welcome ..." again or "refused ticket"
    // and close. A state before joining, a second join or back on a joined connection, or a
    // message that does not read closes the connection with a complaint. A connection of a
    // room closed since, or one whose phone came back on another, hears "bye" and closes.
    Answer Hear(ConnectionId connection, const std::string& address, std::string_view message);
    // The connection closed, by either side.
    void HangUp(ConnectionId connection);

    // The game's side (the game thread).
    // A new join code, and phones may join (again, after CloseAll); nobody joined yet is
    // affected.
    void Open();
    // Every phone's device disconnects (its buttons let go first); returns the connections
    // the server must close. Until the next Open, joins hear "bye".
    std::vector<ConnectionId> CloseAll();
    const std::string JoinCode() const;
    // The next event for the input manager, as MouseBackend::Poll hands it out: Connect for a
    // phone that joined, motion and buttons, Disconnect for one gone longer than Grace.
    bool Take(MouseEvent& event);
    // "Phone (<name>)", the name the player typed or "Phone <ordinal>"; empty for a device the
    // lobby never had.
    std::string DeviceName(int device) const;
    // What to tell a device's phone when its robot joins or leaves (a colour as "#rrggbb", or
    // "none"): the connection and the message, or none while the phone is away.
    std::optional<std::pair<ConnectionId, std::string>> Paint(int device,
                                                              const std::string& colour);
    int PhonesHeld() const;

private:
    // A phone that holds a device: present while it has a connection, away otherwise.
    struct Phone
    {
        int device = 0;
        int ordinal = 0;
        std::string ticket;
        std::string colour = "none";
        std::optional<ConnectionId> connection; // none while away
        EventTime awaySince{};
        // What the last applied state said.
        std::uint32_t sequence = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        unsigned buttons = 0;
        std::optional<EventTime> lastStamp; // of the last state applied
    };

    Answer Join(ConnectionId connection, const std::string& address, const PhoneMessage& join);
    Answer Back(ConnectionId connection, const std::string& address, const std::string& ticket);
    Answer Apply(ConnectionId connection, const std::string& address, const PhoneMessage& state);
    static EventTime Stamp(Phone& phone, EventTime now);
    // A phone's events keep their order in time: a release comes no earlier than the state
    // held back before it.
    static EventTime NotBeforeLastState(const Phone& phone, EventTime now);
    void Release(Phone& phone, EventTime now);
    void ExpireAway(EventTime now);
    bool Expired(const Phone& phone, EventTime now) const;
    Phone* Holder(ConnectionId connection);
    int FreeOrdinal() const;
    std::string NewTicket();
    std::string Welcome(const Phone& phone) const;
    int Held(EventTime now) const;

    PhoneDoor::Clock clock;
    std::function<unsigned()> random;
    PhoneDoor door; // draws from `random`
    bool open = true;
    std::vector<Phone> phones;
    std::vector<std::string> deviceNames; // by device, every device the lobby had
    // Connections answered "bye" whose messages may still come in: the room closed, or the
    // phone came back on another.
    std::vector<ConnectionId> shut;
    std::deque<MouseEvent> events;
    mutable std::mutex lock;
};
