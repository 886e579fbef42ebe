// The phones' messages as controller events: joining, motion and buttons from whole states,
// connections dropping and coming back, refusals, and closing the room.
#include "phones/PhoneLobby.h"

#include "phones/PhoneTestClock.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <thread>
#include <vector>

static void PrintTo(const MouseEvent& event, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(event.kind) << ", device " << event.device << ", item "
         << event.item << ", value " << event.value << "}";
}

namespace
{
using Connection = PhoneLobby::ConnectionId;
using Kind = MouseEventKind;
using std::chrono::milliseconds;
using std::chrono::seconds;

MouseEvent Move(int device, int item, int counts)
{
    return {Kind::RelativeMotion, device, item, counts};
}
MouseEvent Press(int device, int item)
{
    return {Kind::Button, device, item, 1};
}
MouseEvent Release(int device, int item)
{
    return {Kind::Button, device, item, 0};
}
MouseEvent Arrived(int device)
{
    return {Kind::Connect, device, 0, 0};
}
MouseEvent Gone(int device)
{
    return {Kind::Disconnect, device, 0, 0};
}

std::string State(unsigned sequence, int x, int y, unsigned buttons)
{
    return "s " + std::to_string(sequence) + " " + std::to_string(x) + " " + std::to_string(y) +
           " " + std::to_string(buttons);
}

// "welcome <ticket> <ordinal> <colour>", read back.
struct Welcome
{
    std::string ticket;
    int ordinal = 0;
    std::string colour;
};
std::optional<Welcome> ReadWelcome(const std::string& text)
{
    static const std::regex Form("welcome ([0-9a-f]{32}) ([1-9][0-9]*) (none|#[0-9a-f]{6})");
    std::smatch parts;
    if (!std::regex_match(text, parts, Form))
    {
        return std::nullopt;
    }
    return Welcome{parts[1], std::stoi(parts[2]), parts[3]};
}

std::string Address(Connection connection)
{
    return "192.168.1." + std::to_string(100 + connection);
}

class PhoneLobbyTest : public ::testing::Test
{
protected:
    PhoneLobby::Answer Say(Connection connection, const std::string& message)
    {
        return lobby.Hear(connection, Address(connection), message);
    }
    // Joins on `connection` with the right code; the ticket.
    std::string Join(Connection connection, const std::string& name = "")
    {
        const PhoneLobby::Answer answer =
            Say(connection, "join " + lobby.JoinCode() + (name.empty() ? "" : " " + name));
        const std::optional<Welcome> welcome = ReadWelcome(answer.text);
        EXPECT_TRUE(welcome) << answer.text;
        EXPECT_FALSE(answer.close);
        return welcome ? welcome->ticket : "";
    }
    std::vector<MouseEvent> Taken()
    {
        std::vector<MouseEvent> events;
        MouseEvent event;
        while (lobby.Take(event))
        {
            events.push_back(event);
        }
        return events;
    }
    void ExpectNothingHeard(const PhoneLobby::Answer& answer)
    {
        EXPECT_EQ(answer.text, "");
        EXPECT_FALSE(answer.close);
        EXPECT_EQ(answer.complaint, "");
    }

    PhoneTestClock clock;
    PhoneLobby lobby{clock.Clock(), CountingRandom()};
};
} // namespace

TEST_F(PhoneLobbyTest, AJoiningPhoneIsWelcomedAndArrivesAsTheNextDevice)
{
    const PhoneLobby::Answer answer = Say(1, "join " + lobby.JoinCode() + " Anna");
    const std::optional<Welcome> anna = ReadWelcome(answer.text);
    ASSERT_TRUE(anna) << answer.text;
    EXPECT_EQ(anna->ordinal, 1);
    EXPECT_EQ(anna->colour, "none");
    EXPECT_FALSE(answer.close);
    EXPECT_EQ(answer.complaint, "");

    clock.Pass(milliseconds(5));
    const std::optional<Welcome> second = ReadWelcome(Say(2, "join " + lobby.JoinCode()).text);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->ordinal, 2);
    EXPECT_NE(second->ticket, anna->ticket);

    const std::vector<MouseEvent> events = Taken();
    ASSERT_EQ(events, (std::vector<MouseEvent>{Arrived(0), Arrived(1)}));
    EXPECT_EQ(events[1].time, clock.now) << "stamped with its arrival";
    EXPECT_EQ(lobby.DeviceName(0), "Phone (Anna)");
    EXPECT_EQ(lobby.DeviceName(1), "Phone (Phone 2)");
    EXPECT_EQ(lobby.DeviceName(2), "");
    EXPECT_EQ(lobby.DeviceName(-1), "");
    EXPECT_EQ(lobby.PhonesHeld(), 2);
}

TEST_F(PhoneLobbyTest, AWrongCodeIsRefusedAndTheFifthMakesTheAddressWait)
{
    const std::string wrong = lobby.JoinCode() == "0000" ? "0001" : "0000";
    for (int i = 1; i < PhoneDoor::WrongCodesBeforeWait; ++i)
    {
        const PhoneLobby::Answer answer = Say(1, "join " + wrong);
        EXPECT_EQ(answer.text, "refused code");
        EXPECT_FALSE(answer.close) << "the player may type the code again";
    }
    EXPECT_EQ(Say(1, "join " + wrong).text, "refused wait 30");
    clock.Pass(milliseconds(10500));
    EXPECT_EQ(Say(1, "join " + lobby.JoinCode()).text, "refused wait 20");
    Join(2);
    clock.Pass(milliseconds(19500));
    Join(1);
    EXPECT_EQ(Taken(), (std::vector<MouseEvent>{Arrived(0), Arrived(1)}));
}

TEST_F(PhoneLobbyTest, AStatesTotalsBecomeTheMotionSinceTheLastOneApplied)
{
    Join(1);
    Taken();
    struct Step
    {
        int x;
        int y;
        std::vector<MouseEvent> events;
    };
    const std::vector<Step> steps = {
        {5, -3, {Move(0, 0, 5), Move(0, 1, -3)}},
        {5, 7, {Move(0, 1, 10)}}, // no motion of 0 counts
        {5, 7, {}},
        {-20, 7, {Move(0, 0, -25)}},
        {180, 0, {Move(0, 0, 200), Move(0, 1, -7)}},
        // A jump no hand makes moves as far as the longest move, and the totals go on from
        // where the page says.
        {2147483620, 0, {Move(0, 0, PhoneLobby::LongestMove)}},
        // The page's totals count on past the end of their range.
        {-2147483646, 0, {Move(0, 0, 30)}},
        {2147483647, 0, {Move(0, 0, -3)}},
    };
    unsigned sequence = 0;
    for (const Step& step : steps)
    {
        clock.Pass(milliseconds(16));
        ExpectNothingHeard(Say(1, State(++sequence, step.x, step.y, 0)));
        const std::vector<MouseEvent> events = Taken();
        EXPECT_EQ(events, step.events) << "state " << sequence;
        for (const MouseEvent& event : events)
        {
            EXPECT_EQ(event.time, clock.now);
        }
    }
}

TEST_F(PhoneLobbyTest, ALateOrRepeatedStateChangesNothing)
{
    Join(1);
    Say(1, State(2, 10, 0, 0));
    Say(1, State(2, 20, 0, 1));
    Say(1, State(1, 30, 5, 2));
    Say(1, State(3, 25, 0, 0));
    EXPECT_EQ(Taken(), (std::vector<MouseEvent>{Arrived(0), Move(0, 0, 10), Move(0, 0, 15)}));
}

TEST_F(PhoneLobbyTest, ButtonLevelsBecomePressesAndReleases)
{
    Join(1);
    Taken();
    struct Step
    {
        unsigned buttons;
        std::vector<MouseEvent> events;
    };
    const std::vector<Step> steps = {
        {1, {Press(0, 0)}},
        {3, {Press(0, 1)}},
        {3, {}},
        {6, {Release(0, 0), Press(0, 2)}},
        {0, {Release(0, 1), Release(0, 2)}},
        {7, {Press(0, 0), Press(0, 1), Press(0, 2)}},
    };
    unsigned sequence = 0;
    for (const Step& step : steps)
    {
        Say(1, State(++sequence, 0, 0, step.buttons));
        EXPECT_EQ(Taken(), step.events) << "buttons " << step.buttons;
    }
    Say(1, State(++sequence, 4, 0, 5));
    EXPECT_EQ(Taken(), (std::vector<MouseEvent>{Move(0, 0, 4), Release(0, 1)}))
        << "the motion of a state comes before its buttons";
}

TEST_F(PhoneLobbyTest, ADroppedPhoneLetsGoOfItsButtonsAtOnceAndKeepsItsDevice)
{
    Join(1);
    Join(2);
    Say(1, State(1, 0, 0, 3));
    Say(2, State(1, 0, 0, 4));
    Taken();
    clock.Pass(milliseconds(40));
    lobby.HangUp(1);
    const std::vector<MouseEvent> events = Taken();
    EXPECT_EQ(events, (std::vector<MouseEvent>{Release(0, 0), Release(0, 1)}));
    for (const MouseEvent& event : events)
    {
        EXPECT_EQ(event.time, clock.now);
    }
    EXPECT_EQ(lobby.PhonesHeld(), 2) << "a phone in its grace still holds its device";
    lobby.HangUp(1);
    lobby.HangUp(99);
    EXPECT_TRUE(Taken().empty()) << "hanging up again or unknown changes nothing";
}

TEST_F(PhoneLobbyTest, APhoneBackWithinGraceSteersTheSameDeviceOnFromItsTotals)
{
    Join(1);
    const std::string ticket = Join(2, "Bo");
    Say(2, State(1, 10, -4, 2));
    lobby.HangUp(2);
    Taken();
    EXPECT_FALSE(lobby.Paint(1, "#00ff00")) << "nobody to tell while away";

    clock.Pass(PhoneLobby::Grace - milliseconds(1));
    const PhoneLobby::Answer answer = lobby.Hear(7, "10.1.1.1", "back " + ticket);
    const std::optional<Welcome> welcome = ReadWelcome(answer.text);
    ASSERT_TRUE(welcome) << answer.text;
    EXPECT_EQ(welcome->ticket, ticket);
    EXPECT_EQ(welcome->ordinal, 2);
    EXPECT_EQ(welcome->colour, "#00ff00") << "the colour painted while away";
    EXPECT_FALSE(answer.close);

    // The new connection counts its messages from 1 again; the page's totals go on.
    Say(7, State(1, 15, -4, 2));
    clock.Pass(seconds(60));
    EXPECT_EQ(Taken(), (std::vector<MouseEvent>{Move(1, 0, 5), Press(1, 1)}))
        << "no new device, no disconnect";
    EXPECT_EQ(lobby.DeviceName(1), "Phone (Bo)");
    EXPECT_EQ(lobby.Paint(1, "none"), std::make_pair(Connection{7}, std::string("colour none")));
}

TEST_F(PhoneLobbyTest, APhoneBackWhileItsOldConnectionLingersReplacesIt)
{
    const std::string ticket = Join(1);
    Say(1, State(5, 3, 0, 1));
    Taken();
    ASSERT_TRUE(ReadWelcome(Say(2, "back " + ticket).text));

    const PhoneLobby::Answer stale = Say(1, State(6, 9, 0, 0));
    EXPECT_EQ(stale.text, "bye");
    EXPECT_TRUE(stale.close);
    EXPECT_EQ(stale.complaint, "") << "nothing wrong with what it sent";
    Say(2, State(1, 4, 0, 1));
    EXPECT_EQ(Taken(), (std::vector<MouseEvent>{Move(0, 0, 1)}));

    lobby.HangUp(1);
    EXPECT_TRUE(Taken().empty()) << "the old connection's end does not drop the phone";
    EXPECT_EQ(lobby.Paint(0, "#123456"),
              std::make_pair(Connection{2}, std::string("colour #123456")));
}

TEST_F(PhoneLobbyTest, AfterGraceThePhoneDisconnectsOnceAndItsTicketIsRefused)
{
    const std::string ticket = Join(1);
    Join(2);
    lobby.HangUp(1);
    Taken();
    clock.Pass(PhoneLobby::Grace);

    const PhoneLobby::Answer late = Say(3, "back " + ticket);
    EXPECT_EQ(late.text, "refused ticket");
    EXPECT_TRUE(late.close);
    EXPECT_EQ(lobby.PhonesHeld(), 1);
    EXPECT_EQ(Taken(), (std::vector<MouseEvent>{Gone(0)}));
    clock.Pass(seconds(100));
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(Say(4, "back " + ticket).text, "refused ticket");
    EXPECT_EQ(Say(5, "back " + std::string(32, 'a')).text, "refused ticket");
    EXPECT_EQ(lobby.DeviceName(0), "Phone (Phone 1)") << "the name outlives the device";
}

TEST_F(PhoneLobbyTest, TheNinthPhoneIsRefusedWhilePhonesInGraceCount)
{
    for (Connection connection = 1; connection <= PhoneDoor::MostPhones; ++connection)
    {
        Join(connection);
    }
    lobby.HangUp(3);
    const PhoneLobby::Answer ninth = Say(9, "join " + lobby.JoinCode());
    EXPECT_EQ(ninth.text, "refused full");
    EXPECT_EQ(lobby.PhonesHeld(), PhoneDoor::MostPhones);

    Taken();
    // The game has not taken the events since the away phone's grace ended.
    clock.Pass(PhoneLobby::Grace);
    const std::optional<Welcome> welcome = ReadWelcome(Say(9, "join " + lobby.JoinCode()).text);
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->ordinal, 3) << "the ordinal the gone phone left free";
    EXPECT_EQ(Taken(), (std::vector<MouseEvent>{Gone(2), Arrived(PhoneDoor::MostPhones)}))
        << "device numbers are never used again";
}

TEST_F(PhoneLobbyTest, WhatDoesNotReadClosesThatConnectionWithOneComplaint)
{
    Join(1);
    Join(2);
    Taken();
    struct Case
    {
        Connection connection;
        std::string message;
        std::string complaint;
    };
    const std::vector<Case> cases = {
        {2, "s 1 1 1 9",
         "Phone at 192.168.1.102: the message \"s 1 1 1 9\" does not read; connection closed"},
        {2, "s 1 1\n1\x1b 1",
         "Phone at 192.168.1.102: the message \"s 1 1\\n1\\x1b 1\" does not read; "
         "connection closed"},
        {2, std::string(300, 'x'),
         "Phone at 192.168.1.102: a message of 300 bytes, more than 128; connection closed"},
        {3, State(1, 1, 1, 0),
         "Phone at 192.168.1.103: sent a state before joining; connection "
         "closed"},
        {2, "join " + lobby.JoinCode(),
         "Phone at 192.168.1.102: joined a second time; connection closed"},
        {2, "back " + std::string(32, '0'),
         "Phone at 192.168.1.102: came back while joined; connection closed"},
    };
    for (const Case& c : cases)
    {
        const PhoneLobby::Answer answer = Say(c.connection, c.message);
        EXPECT_TRUE(answer.close);
        EXPECT_EQ(answer.text, "");
        EXPECT_EQ(answer.complaint, c.complaint);
    }
    Say(1, State(1, 6, 0, 0));
    EXPECT_EQ(Taken(), (std::vector<MouseEvent>{Move(0, 0, 6)})) << "the others play on";
}

TEST_F(PhoneLobbyTest, ClosingTheRoomDisconnectsEveryPhoneAndRefusesTheirConnections)
{
    Join(1);
    Join(2);
    Join(3);
    Say(1, State(1, 0, 0, 1));
    lobby.HangUp(2);
    Taken();

    const std::vector<Connection> toClose = lobby.CloseAll();
    EXPECT_EQ(toClose, (std::vector<Connection>{1, 3}));
    EXPECT_EQ(Taken(), (std::vector<MouseEvent>{Release(0, 0), Gone(0), Gone(1), Gone(2)}));
    EXPECT_EQ(lobby.PhonesHeld(), 0);
    clock.Pass(PhoneLobby::Grace);
    EXPECT_TRUE(Taken().empty()) << "the away phone is gone already";

    for (const Connection connection : toClose)
    {
        const PhoneLobby::Answer answer = Say(connection, State(2, 5, 5, 0));
        EXPECT_EQ(answer.text, "bye");
        EXPECT_TRUE(answer.close);
        EXPECT_EQ(answer.complaint, "");
    }
    EXPECT_EQ(Say(4, "join " + lobby.JoinCode()).text, "bye") << "nobody joins a closed room";
    EXPECT_FALSE(lobby.Paint(0, "#ff0000"));
    EXPECT_TRUE(Taken().empty());

    const std::string oldCode = lobby.JoinCode();
    lobby.Open();
    EXPECT_NE(lobby.JoinCode(), oldCode);
    lobby.HangUp(1);
    Join(1);
    EXPECT_EQ(Taken(), (std::vector<MouseEvent>{Arrived(3)}));
}

TEST_F(PhoneLobbyTest, PaintTellsAPresentPhoneItsRobotsColour)
{
    Join(1);
    Join(2);
    EXPECT_EQ(lobby.Paint(1, "#ff8800"),
              std::make_pair(Connection{2}, std::string("colour #ff8800")));
    EXPECT_FALSE(lobby.Paint(2, "#ff8800")) << "no such phone";
    EXPECT_FALSE(lobby.Paint(-1, "#ff8800"));
}

TEST_F(PhoneLobbyTest, TheServersThreadsAndTheGameMeetWithoutLosingACount)
{
    Join(1);
    Join(2);
    Taken();
    const int states = 2000;
    auto send = [this](Connection connection, int step)
    {
        for (int sequence = 1; sequence <= states; ++sequence)
        {
            Say(connection, State(static_cast<unsigned>(sequence), sequence * step, 0,
                                  static_cast<unsigned>(sequence % 2)));
        }
    };
    std::thread first(send, 1, 3);
    std::thread second(send, 2, -5);
    std::vector<int> x(2, 0);
    std::vector<int> presses(2, 0);
    auto take = [&]
    {
        MouseEvent event;
        while (lobby.Take(event))
        {
            const auto device = static_cast<std::size_t>(event.device);
            x[device] += event.kind == Kind::RelativeMotion ? event.value : 0;
            presses[device] += event.kind == Kind::Button && event.value == 1 ? 1 : 0;
        }
    };
    for (int poll = 0; poll < 100; ++poll)
    {
        take();
    }
    first.join();
    second.join();
    take();
    EXPECT_EQ(x, (std::vector<int>{states * 3, states * -5}));
    EXPECT_EQ(presses, (std::vector<int>{states / 2, states / 2}));
}
