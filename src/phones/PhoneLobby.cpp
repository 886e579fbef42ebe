/*
 * Turns what phones say over their connections into a queue of mouse events that the game takes
 * one at a time. A phone joins with the code and gets a ticket; its states then become motion and
 * button events. When its connection drops, the phone is kept for Grace, so that the ticket can
 * bring it back on a new connection as the same controller; after that it leaves with a
 * Disconnect. Connections and game share the phones, the queue and the door, so the public methods
 * take one lock and the private ones count on it being held.
 */
#include "phones/PhoneLobby.h"

#include "Core/Printable.h"

#include <algorithm>

namespace
{
constexpr unsigned ButtonBits[] = {1, 2, 4}; // left, right, middle: the events' items 0, 1, 2

// How far a running total moved, counting on past the ends of its range as the page's does,
// and at most LongestMove either way: a page that says more is not a hand on a phone.
int Moved(std::int32_t total, std::int32_t applied)
{
    // Unsigned subtraction wraps where signed would overflow: from 2147483647 on to -2147483648 is
    // a move of 1.
    const auto moved = static_cast<std::int32_t>(static_cast<std::uint32_t>(total) -
                                                 static_cast<std::uint32_t>(applied));
    return std::clamp(moved, -PhoneLobby::LongestMove, PhoneLobby::LongestMove);
}

// Eight hexadecimal digits.
std::string Hex(std::uint32_t bits)
{
    static const char* const Digits = "0123456789abcdef";
    std::string hex(8, '0');
    // Fills from the last digit backwards, so small numbers keep their leading zeros: 47 gives
    // "0000002f".
    for (auto digit = hex.rbegin(); digit != hex.rend(); ++digit, bits >>= 4)
    {
        *digit = Digits[bits & 15u];
    }
    return hex;
}

PhoneLobby::Answer Say(std::string text)
{
    return {std::move(text), false, ""};
}

PhoneLobby::Answer Refusal(const std::string& address, const std::string& why)
{
    return {"", true, "Phone at " + Printable(address) + ": " + why + "; connection closed"};
}

// A message that is too long is reported by its size alone, which keeps its text out of the
// report.
std::string Unreadable(std::string_view message)
{
    if (message.size() > PhoneMessage::LongestMessage)
    {
        return "a message of " + std::to_string(message.size()) + " bytes, more than " +
               std::to_string(PhoneMessage::LongestMessage);
    }
    return "the message \"" + Printable(std::string(message)) + "\" does not read";
}
} // namespace

// The door draws its first code while it is being built, through this object's random, so clock
// and random must be initialised before door.
PhoneLobby::PhoneLobby(PhoneDoor::Clock lobbyClock, std::function<unsigned()> randomBits)
    : clock(std::move(lobbyClock)), random(std::move(randomBits)),
      door(clock, [this] { return random(); })
{
}

PhoneLobby::Answer PhoneLobby::Hear(ConnectionId connection, const std::string& address,
                                    std::string_view message)
{
    // A std::mutex must not be locked twice by one thread, so nothing called from here may use a
    // locking method: Join asks Held, not PhonesHeld.
    const std::lock_guard<std::mutex> held(lock);
    // A connection that lost its phone to a newer one, or was closed with the room, may still have
    // messages under way. They get "bye" until HangUp forgets the connection.
    if (std::find(shut.begin(), shut.end(), connection) != shut.end())
    {
        return {"bye", true, ""};
    }
    const std::optional<PhoneMessage> heard = PhoneMessage::Parse(message);
    if (!heard)
    {
        return Refusal(address, Unreadable(message));
    }
    switch (heard->kind)
    {
    case PhoneMessage::Kind::Join:
        return Join(connection, address, *heard);
    case PhoneMessage::Kind::Back:
        return Back(connection, address, heard->ticket);
    case PhoneMessage::Kind::State:
        break;
    }
    return Apply(connection, address, *heard);
}

PhoneLobby::Answer PhoneLobby::Join(ConnectionId connection, const std::string& address,
                                    const PhoneMessage& join)
{
    if (Holder(connection))
    {
        return Refusal(address, "joined a second time");
    }
    if (!open)
    {
        return {"bye", true, ""};
    }
    const EventTime now = clock();
    ExpireAway(now); // their ordinals are free again
    switch (door.TryCode(address, join.code, Held(now)))
    {
    case PhoneDoor::Answer::WrongCode:
        return Say("refused code");
    case PhoneDoor::Answer::Wait:
    {
        // Rounded up, so that 29.2 seconds left are told as 30 and the phone does not try again
        // too early.
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(door.WaitLeft(address));
        return Say("refused wait " + std::to_string(seconds.count()));
    }
    case PhoneDoor::Answer::Full:
        return Say("refused full");
    case PhoneDoor::Answer::Welcome:
        break;
    }
    Phone phone;
    // The device number is the index of the name pushed below. Names are never removed, so a
    // device number is not used twice, while an ordinal is given out again once its phone is gone.
    phone.device = static_cast<int>(deviceNames.size());
    phone.ordinal = FreeOrdinal();
    phone.ticket = NewTicket();
    phone.connection = connection;
    const std::string name =
        join.name.empty() ? "Phone " + std::to_string(phone.ordinal) : join.name;
    deviceNames.push_back("Phone (" + name + ")");
    events.emplace_back(MouseEventKind::Connect, phone.device, 0, 0, now);
    phones.push_back(phone);
    return Say(Welcome(phone));
}

PhoneLobby::Answer PhoneLobby::Back(ConnectionId connection, const std::string& address,
                                    const std::string& ticket)
{
    if (Holder(connection))
    {
        return Refusal(address, "came back while joined");
    }
    if (!open)
    {
        return {"bye", true, ""};
    }
    const EventTime now = clock();
    // A phone past its Grace may still be in the list until ExpireAway next runs, so its ticket is
    // checked for that here too.
    const auto found = std::find_if(phones.begin(), phones.end(),
                                    [&](const Phone& phone)
                                    { return phone.ticket == ticket && !Expired(phone, now); });
    if (found == phones.end())
    {
        return {"refused ticket", true, ""};
    }
    if (found->connection)
    {
        // The old connection has not noticed it is gone; the new one steers from now on.
        shut.push_back(*found->connection);
    }
    // Device, totals and buttons stay as they were and no Connect is queued: for the game it is
    // the same controller.
    found->connection = connection;
    // A new connection counts its messages afresh; the totals go on from the page's.
    found->sequence = 0;
    return Say(Welcome(*found));
}

// States carry running totals, not steps, so a lost one costs nothing. With x applied at 100 in
// state 7, state 9 with x 130 queues a move of 30, and state 8 arriving after it is dropped.
PhoneLobby::Answer PhoneLobby::Apply(ConnectionId connection, const std::string& address,
                                     const PhoneMessage& state)
{
    Phone* phone = Holder(connection);
    if (!phone)
    {
        return Refusal(address, "sent a state before joining");
    }
    if (state.sequence <= phone->sequence)
    {
        return {}; // late: a later state was applied already
    }
    // Stamped only after the sequence check, so a late state does not push back the time of the
    // next one.
    const EventTime now = Stamp(*phone, clock());
    const int moves[] = {Moved(state.x, phone->x), Moved(state.y, phone->y)};
    for (int item = 0; item < 2; ++item)
    {
        if (moves[item] != 0)
        {
            events.emplace_back(MouseEventKind::RelativeMotion, phone->device, item, moves[item],
                                now);
        }
    }
    for (int item = 0; item < 3; ++item)
    {
        const unsigned bit = ButtonBits[item];
        // Only changes become events: buttons going from 1 to 3 queue a single press, of item 1.
        if ((state.buttons & bit) != (phone->buttons & bit))
        {
            events.emplace_back(MouseEventKind::Button, phone->device, item,
                                (state.buttons & bit) != 0 ? 1 : 0, now);
        }
    }
    phone->sequence = state.sequence;
    // The full total is stored even when Moved cut the move short; the rest is dropped and does
    // not come out with the next state.
    phone->x = state.x;
    phone->y = state.y;
    phone->buttons = state.buttons;
    return {};
}

// Spreads out states that arrive in a bunch: the first gets its arrival time, the next ones follow
// StateSpacing apart, but none more than LongestHold after it arrived. After a pause the last
// stamp plus StateSpacing lies in the past, and the clamp gives now.
EventTime PhoneLobby::Stamp(Phone& phone, EventTime now)
{
    EventTime stamp = now;
    if (phone.lastStamp)
    {
        stamp = std::clamp(*phone.lastStamp + StateSpacing, now, now + LongestHold);
    }
    phone.lastStamp = stamp;
    return stamp;
}

void PhoneLobby::HangUp(ConnectionId connection)
{
    const std::lock_guard<std::mutex> held(lock);
    shut.erase(std::remove(shut.begin(), shut.end(), connection), shut.end());
    Phone* phone = Holder(connection);
    // A connection replaced in Back holds no phone any more, so its end leaves the phone with the
    // new connection.
    if (!phone)
    {
        return;
    }
    const EventTime now = clock();
    // The phone can no longer report letting go, so its buttons are released here. The Disconnect
    // waits for ExpireAway, as the phone may come back.
    Release(*phone, now);
    phone->connection.reset();
    phone->awaySince = now;
}

// Stamp may have dated the last state later than now; a release dated now would then come before
// the press it ends.
EventTime PhoneLobby::NotBeforeLastState(const Phone& phone, EventTime now)
{
    return std::max(now, phone.lastStamp.value_or(now));
}

void PhoneLobby::Release(Phone& phone, EventTime now)
{
    for (int item = 0; item < 3; ++item)
    {
        if ((phone.buttons & ButtonBits[item]) != 0)
        {
            events.emplace_back(MouseEventKind::Button, phone.device, item, 0,
                                NotBeforeLastState(phone, now));
        }
    }
    // Cleared so that a second Release, as in CloseAll after HangUp, queues nothing, and a button
    // still held when the phone comes back counts as a new press.
    phone.buttons = 0;
}

void PhoneLobby::Open()
{
    const std::lock_guard<std::mutex> held(lock);
    door.NewCode();
    open = true;
}

// Phones that are away are disconnected as well, and their tickets go with them. The queue is
// kept, so Take still delivers these last events. Closing the returned connections is left to the
// caller.
std::vector<PhoneLobby::ConnectionId> PhoneLobby::CloseAll()
{
    const std::lock_guard<std::mutex> held(lock);
    const EventTime now = clock();
    std::vector<ConnectionId> toClose;
    for (Phone& phone : phones)
    {
        // Releases go into the queue before the Disconnect, while the device still counts as
        // connected.
        Release(phone, now);
        events.emplace_back(MouseEventKind::Disconnect, phone.device, 0, 0,
                            NotBeforeLastState(phone, now));
        if (phone.connection)
        {
            toClose.push_back(*phone.connection);
            shut.push_back(*phone.connection);
        }
    }
    phones.clear();
    open = false;
    return toClose;
}

const std::string PhoneLobby::JoinCode() const
{
    const std::lock_guard<std::mutex> held(lock);
    return door.Code();
}

bool PhoneLobby::Take(MouseEvent& event)
{
    const std::lock_guard<std::mutex> held(lock);
    // Polling is what makes an absent phone leave: its Disconnect is queued here even if no phone
    // says anything more.
    ExpireAway(clock());
    if (events.empty())
    {
        return false;
    }
    event = events.front();
    events.pop_front();
    return true;
}

void PhoneLobby::ExpireAway(EventTime now)
{
    for (auto phone = phones.begin(); phone != phones.end();)
    {
        if (Expired(*phone, now))
        {
            events.emplace_back(MouseEventKind::Disconnect, phone->device, 0, 0, now);
            // erase gives the phone after the removed one, so only the other branch steps on.
            phone = phones.erase(phone);
        }
        else
        {
            ++phone;
        }
    }
}

bool PhoneLobby::Expired(const Phone& phone, EventTime now) const
{
    return !phone.connection && now - phone.awaySince >= Grace;
}

std::string PhoneLobby::DeviceName(int device) const
{
    const std::lock_guard<std::mutex> held(lock);
    // Names outlive their phones, so a device that has left can still be named.
    if (device < 0 || static_cast<std::size_t>(device) >= deviceNames.size())
    {
        return {};
    }
    return deviceNames[static_cast<std::size_t>(device)];
}

std::optional<std::pair<PhoneLobby::ConnectionId, std::string>>
PhoneLobby::Paint(int device, const std::string& colour)
{
    const std::lock_guard<std::mutex> held(lock);
    const auto found =
        std::find_if(phones.begin(), phones.end(),
                     [device](const Phone& phone) { return phone.device == device; });
    if (found == phones.end())
    {
        return std::nullopt;
    }
    // Stored before the connection is looked at, because Welcome repeats the colour to a phone
    // that is away now.
    found->colour = colour;
    if (!found->connection)
    {
        return std::nullopt; // it hears its colour in the welcome when it comes back
    }
    return std::make_pair(*found->connection, "colour " + colour);
}

int PhoneLobby::PhonesHeld() const
{
    const std::lock_guard<std::mutex> held(lock);
    return Held(clock());
}

// Counts without removing expired phones, so asking for the number queues no events.
int PhoneLobby::Held(EventTime now) const
{
    return static_cast<int>(std::count_if(
        phones.begin(), phones.end(), [&](const Phone& phone) { return !Expired(phone, now); }));
}

// The pointer leads into phones and holds only until that list changes. An absent phone has no
// connection and so never matches.
PhoneLobby::Phone* PhoneLobby::Holder(ConnectionId connection)
{
    const auto found =
        std::find_if(phones.begin(), phones.end(),
                     [connection](const Phone& phone) { return phone.connection == connection; });
    return found == phones.end() ? nullptr : &*found;
}

// Gives the lowest number not in use: with 1 and 3 taken, the next phone is 2.
int PhoneLobby::FreeOrdinal() const
{
    int ordinal = 1;
    while (std::any_of(phones.begin(), phones.end(),
                       [ordinal](const Phone& phone) { return phone.ordinal == ordinal; }))
    {
        ++ordinal;
    }
    return ordinal;
}

std::string PhoneLobby::NewTicket()
{
    // 128 bits from four draws of 32: nobody on the network guesses a ticket in 30 s.
    std::string ticket;
    for (int draw = 0; draw < 4; ++draw)
    {
        // Each draw adds exactly eight digits, so a ticket has 32 characters and no space to upset
        // the words of the welcome.
        ticket += Hex(static_cast<std::uint32_t>(random()));
    }
    return ticket;
}

std::string PhoneLobby::Welcome(const Phone& phone) const
{
    return "welcome " + phone.ticket + " " + std::to_string(phone.ordinal) + " " + phone.colour;
}
