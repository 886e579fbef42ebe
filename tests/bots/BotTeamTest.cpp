#include "bots/BotTeam.h"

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
    bots.StopWatching(); // the match, gone after the fresh menu began
    // A bot without a robot in the yard pushes sideways to join.
    EXPECT_TRUE(HandMoves());
}

TEST_F(BotTeamWatching, RestsOnceTheLastStateStoppedWatching)
{
    bots.WatchYard(menu, yard);
    ASSERT_TRUE(HandMoves());
    bots.StopWatching();
    EXPECT_FALSE(HandMoves());
    // A state that stops twice (its cleanup run again) changes nothing.
    bots.WatchYard(menu, yard);
    bots.StopWatching();
    bots.StopWatching();
    EXPECT_FALSE(HandMoves());
}
} // namespace
