// Bots as controllers: they arrive and leave as mice of their own, and what their hands do
// reaches the game as ordinary mouse events.
#include "bots/BotTeam.h"

#include "bots/BotBackend.h"
#include "input/InputManager.h"
#include "support/FakeMouseKit.h"
#include "world/EntityManager.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
BotSettings BuiltInSettings()
{
    std::ostringstream problems;
    return BotSettings::Read(IniFile(), problems);
}

class BotTeamTest : public ::testing::Test
{
protected:
    BotTeamTest()
        : input(std::make_unique<FakeMouseKit>(std::vector<std::string>{"desk mouse"})),
          bots(input, BuiltInSettings(), 7)
    {
        testing::internal::CaptureStdout();
        input.Init();
        testing::internal::GetCapturedStdout();
    }

    // The input manager takes in what the bots did; returns what it printed.
    std::string Update()
    {
        testing::internal::CaptureStdout();
        input.Update();
        return testing::internal::GetCapturedStdout();
    }

    InputManager input;
    BotTeam bots;
};

TEST_F(BotTeamTest, ABotArrivesAsTheNextControllerAndLeavesAsAnUnpluggedOne)
{
    ASSERT_TRUE(bots.Add());
    ASSERT_TRUE(bots.Add());
    EXPECT_EQ(Update(), "Connected: 1: Bot 1 (normal)\nConnected: 2: Bot 2 (normal)\n");
    ASSERT_EQ(input.GetMouseCount(), 3);
    EXPECT_TRUE(bots.Steers(input.GetMouse(1)));
    EXPECT_TRUE(bots.Steers(input.GetMouse(2)));
    EXPECT_FALSE(bots.Steers(input.GetMouse(0))) << "the person's mouse";
    EXPECT_FALSE(bots.Steers(nullptr));

    EXPECT_TRUE(bots.RemoveLast());
    Update();
    EXPECT_FALSE(input.GetMouse(2)->connected);
    EXPECT_TRUE(input.GetMouse(1)->connected);
    EXPECT_FALSE(bots.Steers(input.GetMouse(2)));
    EXPECT_EQ(bots.Count(), 1);

    // A new bot is a new controller; its name takes the number that came free.
    bots.ChangeLevelOfNext();
    EXPECT_EQ(bots.LevelOfNext(), "hard");
    ASSERT_TRUE(bots.Add());
    EXPECT_EQ(Update(), "Connected: 3: Bot 2 (hard)\n");
}

TEST_F(BotTeamTest, SevenBotsAtMostSoThatAPersonKeepsASeat)
{
    for (int n = 0; n < BotSettings::MostBots; ++n)
    {
        EXPECT_TRUE(bots.Add()) << n;
    }
    EXPECT_FALSE(bots.Add());
    EXPECT_EQ(bots.Count(), 7);
    for (int n = 0; n < BotSettings::MostBots; ++n)
    {
        EXPECT_TRUE(bots.RemoveLast()) << n;
    }
    EXPECT_FALSE(bots.RemoveLast());
    Update();
    for (int n = 1; n < input.GetMouseCount(); ++n)
    {
        EXPECT_FALSE(input.GetMouse(n)->connected) << n;
    }
}

TEST_F(BotTeamTest, DemoBotsOfEveryLevelComeAndGoTogetherAndTheKeysLeaveThemAlone)
{
    ASSERT_TRUE(bots.Add());
    bots.AddDemoBots();
    EXPECT_EQ(bots.DemoCount(), 4);
    EXPECT_EQ(bots.Count(), 1);
    EXPECT_EQ(Update(), "Connected: 1: Bot 1 (normal)\nConnected: 2: Bot 2 (easy)\n"
                        "Connected: 3: Bot 3 (normal)\nConnected: 4: Bot 4 (hard)\n"
                        "Connected: 5: Bot 5 (easy)\n");
    EXPECT_TRUE(bots.RemoveLast()) << "the bot the player added";
    EXPECT_FALSE(bots.RemoveLast()) << "demo bots are not the keys' to remove";
    bots.DismissDemoBots();
    EXPECT_EQ(bots.DemoCount(), 0);
    Update();
    for (int n = 1; n <= 5; ++n)
    {
        EXPECT_FALSE(input.GetMouse(n)->connected) << n;
    }
}

TEST(BotBackend, AHandsMotionAndButtonsAreTheEventsOfAMouse)
{
    BotBackend backend;
    EXPECT_EQ(backend.Init(), 0);
    const int device = backend.Plug("Bot 1 (easy)");
    EXPECT_EQ(backend.DeviceName(device), "Bot 1 (easy)");
    EXPECT_EQ(backend.DeviceName(device + 1), MouseBackend::UnnamedDevice);
    const auto drain = [&backend]
    {
        std::vector<MouseEvent> events;
        for (MouseEvent event; backend.Poll(event);)
        {
            events.push_back(event);
        }
        return events;
    };
    EXPECT_EQ(drain(), std::vector<MouseEvent>({{MouseEventKind::Connect, device, 0, 0}}));

    using K = MouseEventKind;
    backend.Press(device, BotHand{3, -2, true, false});
    EXPECT_EQ(drain(), std::vector<MouseEvent>({{K::RelativeMotion, device, 0, 3},
                                                {K::RelativeMotion, device, 1, -2},
                                                {K::Button, device, 0, 1}}));
    // Held buttons send nothing again; a hand at rest sends no motion of 0.
    backend.Press(device, BotHand{0, 5, true, true});
    EXPECT_EQ(drain(), std::vector<MouseEvent>(
                           {{K::RelativeMotion, device, 1, 5}, {K::Button, device, 1, 1}}));
    backend.Press(device, BotHand{});
    EXPECT_EQ(drain(),
              std::vector<MouseEvent>({{K::Button, device, 0, 0}, {K::Button, device, 1, 0}}));

    backend.Unplug(device);
    backend.Unplug(device);
    backend.Press(device, BotHand{4, 4, true, true});
    EXPECT_EQ(drain(), std::vector<MouseEvent>({{K::Disconnect, device, 0, 0}}))
        << "one unplugging, nothing after it";
    EXPECT_EQ(backend.Plug("Bot 1 (hard)"), device + 1) << "numbers are never given twice";
}

// One bot of the team, in an input manager without other mice.
class BotTeamWatching : public testing::Test
{
protected:
    BotTeamWatching() : input(std::make_unique<FakeMouseKit>(std::vector<std::string>{}))
    {
        input.Init();
        bots.Add("normal");
        input.Update();
    }

    // Whether the bot's hand moved its mouse in one frame of thinking.
    bool HandMoves()
    {
        const MouseState& mouse = *input.GetMouse(0);
        const int x = mouse.x;
        const int y = mouse.y;
        bots.Think(10.0f);
        input.Update();
        return mouse.x != x || mouse.y != y;
    }

    InputManager input;
    BotTeam bots{input, BuiltInSettings(), 7};
    EntityManager menu{nullptr};
    EntityManager match{nullptr};
    const ArenaShape arena{{960.0f, 540.0f}, {1520.0f, 840.0f}};
    const BotYard yard{{300.0f, 300.0f, 1320.0f, 480.0f}, {860.0f, 440.0f, 200.0f, 200.0f}};
};

// The game hands over from one state to the next by starting the new one before it shuts the
// old one down: the old state's goodbye must not blind the bots to the new one.
TEST_F(BotTeamWatching, KeepsWatchingTheNewStateWhenTheOldOneStopsAfterIt)
{
    bots.WatchArena(match, arena);
    bots.WatchYard(menu, yard);
    bots.StopWatching(match);
    // A bot without a robot in the yard pushes sideways to join.
    EXPECT_TRUE(HandMoves());
}

TEST_F(BotTeamWatching, RestsOnceTheStateItWatchesStopped)
{
    bots.WatchYard(menu, yard);
    ASSERT_TRUE(HandMoves());
    bots.StopWatching(menu);
    EXPECT_FALSE(HandMoves());
    // A state that stops twice (its cleanup run again) changes nothing.
    bots.WatchYard(menu, yard);
    bots.StopWatching(menu);
    bots.StopWatching(menu);
    EXPECT_FALSE(HandMoves());
}
} // namespace
