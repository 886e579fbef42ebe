// Computer players in the start menu: the keys that add and remove them, their robots in
// the yard, and the demo they play when nobody joins.
#include "bots/BotTeam.h"
#include "gui/GuiText.h"
#include "match/PlayState.h"
#include "menu/StartBox.h"
#include "menu/StartMeny.h"
#include "players/RobotWorld.h"
#include "world/EntityManager.h"

#include <SFML/Window/Event.hpp>
#include <set>

namespace
{
// Plays the menu and the match under one state manager, in frames of 10 ms, with key events and
// fake mouse movements as the only input from people. The keys change the BotTeam that the fixture
// owns and the menu is given, and the robots follow in the next frames, so a test runs some frames
// before it looks. Menu and Match tell which state is current, and as a change of state ends the
// old one, the tests ask them again after running frames. The bots' settings come from an empty
// IniFile, so no file on disk decides them.
BotSettings BuiltInSettings()
{
    std::ostringstream problems;
    return BotSettings::Read(IniFile(), problems);
}

class BotMenuTest : public RobotWorld
{
protected:
    BotMenuTest() : RobotWorld(2), bots(input, BuiltInSettings(), 3)
    {
        // The files are written before the start state is requested, so that the first menu finds
        // them.
        folder.Write("Config/Gameplay.ini", "[Level1]\nStartTime = 100\nplayerSpawnX = 960\n"
                                            "playerSpawnY = 540\nFieldMiddleX = 960\n"
                                            "FieldMiddleY = 540\nFieldSizeX = 1520\n"
                                            "FieldSizeY = 840\n");
        // Every seat a robot of the small sheets, braking as the game's robots do.
        std::string robot = RobotDefinition();
        const std::string coasting = "DeccelerationModifier = 0\n";
        // If the definition no longer holds this line, find gives npos and replace throws, so the
        // fixture fails here and not later with coasting robots.
        robot.replace(robot.find(coasting), coasting.size(), "DeccelerationModifier = 0.02\n");
        std::string players;
        for (int n = 0; n < 8; ++n)
        {
            players += "[Player" + std::to_string(n) + "]\n" + robot;
        }
        folder.Write("Config/Players/Players.ini", players);
        testing::internal::CaptureStdout();
        content.LoadFont("ausprobe", SystemFont());
        input.Init();
        testing::internal::GetCapturedStdout();
        // A function and not a finished menu, so that a new one can be made whenever the game
        // returns to the start, as after a demo.
        manager.SetStartState([this] { return std::make_unique<StartMeny>(&bots); });
        manager.RequestStartState();
        Frames(1);
    }

    // The states know the bots, which go before the state manager does.
    ~BotMenuTest() override
    {
        // `bots` is a member of this class and the manager belongs to the base, so C++ destroys
        // `bots` first; the state has to let go of it here.
        if (BaseState* state = manager.GetCurrentState())
        {
            state->Shutdown();
        }
    }

    void Frames(int count)
    {
        testing::internal::CaptureStdout();
        for (int n = 0; n < count; ++n)
        {
            // 100 of these steps are one second of play, which gives the frame counts in the tests
            // their meaning.
            manager.Step(10.0f);
        }
        testing::internal::GetCapturedStdout();
    }

    void Key(sf::Keyboard::Key key)
    {
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        event.key = sf::Event::KeyEvent{key, false, false, false, false};
        // The event goes straight to the manager without a frame; what it changes among the robots
        // shows after the next Frames.
        manager.HandleEvent(event);
    }

    // Null while another state is current, so these two also serve as the question which state is
    // running.
    StartMeny* Menu() const { return dynamic_cast<StartMeny*>(manager.GetCurrentState()); }
    PlayState* Match() const { return dynamic_cast<PlayState*>(manager.GetCurrentState()); }

    // Plays frames until the demo match runs; false if it does not come within `frames`.
    bool UntilTheDemo(int frames)
    {
        // The state is looked at before each frame, so the wait stops as soon as the demo is
        // there; a match that people started does not count.
        for (int n = 0; n < frames && !(Match() && Match()->IsDemo()); ++n)
        {
            Frames(1);
        }
        return Match() && Match()->IsDemo();
    }

    BotTeam bots;
};

TEST_F(BotMenuTest, KeysAddAndRemoveBotsWhoseRobotsJoinLikeAPersons)
{
    ASSERT_NE(Menu(), nullptr);
    ASSERT_NE(Menu()->GetBotHint(), nullptr);
    // The hint names the level of the next bot. L leaves bots already added as they are, which is
    // why Bot 1 is still normal further down.
    EXPECT_EQ(Menu()->GetBotHint()->getString(),
              "B: add a normal bot     N: remove a bot     L: bot level");
    Key(sf::Keyboard::B);
    Key(sf::Keyboard::L);
    EXPECT_EQ(Menu()->GetBotHint()->getString(),
              "B: add a hard bot     N: remove a bot     L: bot level");
    Key(sf::Keyboard::B);
    Key(sf::Keyboard::L);
    EXPECT_EQ(Menu()->GetBotHint()->getString(),
              "B: add an easy bot     N: remove a bot     L: bot level");
    Frames(3);
    const std::vector<Player*> joined = Menu()->JoinedPlayers();
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0]->playerNumber, 0);
    EXPECT_EQ(joined[1]->playerNumber, 1);
    EXPECT_TRUE(bots.Steers(joined[0]->mouse));
    EXPECT_EQ(joined[0]->mouse->name, "Bot 1 (normal)");
    EXPECT_EQ(joined[1]->mouse->name, "Bot 2 (hard)");

    Key(sf::Keyboard::N);
    Frames(1);
    ASSERT_EQ(Menu()->JoinedPlayers().size(), 1u);
    // N takes the bot added last, so the first one keeps its robot, the very same object.
    EXPECT_EQ(Menu()->JoinedPlayers()[0], joined[0]);
    const std::vector<Entity*> entities = Menu()->GetEntityManager()->GetEntities();
    // Counts the robots among the entities too, since one could leave the list of joined players
    // and still stand in the yard.
    EXPECT_EQ(std::count_if(entities.begin(), entities.end(),
                            [](const Entity* e) { return dynamic_cast<const Player*>(e); }),
              1)
        << "the removed bot's robot is gone";
}

TEST_F(BotMenuTest, BotsRollAboutTheYardForMinutesNeverIdleOutAndLeaveTheStartBoxToPeople)
{
    for (int n = 0; n < 3; ++n)
    {
        Key(sf::Keyboard::B);
    }
    Frames(3);
    ASSERT_EQ(Menu()->JoinedPlayers().size(), 3u);
    std::set<std::pair<int, int>> placesSeen;
    for (int second = 0; second < 90; ++second)
    {
        // Checked in every frame, because a robot that brushes the start box for a moment would
        // slip through a check once a second.
        for (int frame = 0; frame < 100; ++frame)
        {
            Frames(1);
            ASSERT_NE(Menu(), nullptr) << "no match starts";
            ASSERT_EQ(Menu()->JoinedPlayers().size(), 3u) << "at " << second << " s";
            ASSERT_EQ(Menu()->GetStartBox()->ContactCount(), 0) << "at " << second << " s";
        }
        for (const Player* robot : Menu()->JoinedPlayers())
        {
            // Sorts positions into squares of 100 by 100: (960, 540) falls into square (9, 5).
            // Three robots standing still would give no more than three squares.
            placesSeen.insert({static_cast<int>(robot->position.x) / 100,
                               static_cast<int>(robot->position.y) / 100});
        }
    }
    EXPECT_GE(placesSeen.size(), 12u) << "the robots went about the yard";
    EXPECT_FALSE(manager.HasPendingState());
}

TEST_F(BotMenuTest, AfterThirtySecondsWithNobodyJoinedBotsPlayADemoThatAMouseEnds)
{
    // A key press means someone is there: the wait starts again.
    Frames(2500);
    // Pressed after 25 seconds; the 29 that follow make 54 in all, so without a new start of the
    // wait the demo would be running by now.
    Key(sf::Keyboard::Space);
    Frames(2900);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(bots.DemoCount(), 0);
    // From 29 seconds after the key up to 32, which leaves room around the thirty.
    ASSERT_TRUE(UntilTheDemo(300));
    EXPECT_EQ(Match()->GetGamePlay()->Players().size(), 4u);
    EXPECT_NE(Match()->GetGamePlay()->Players()[0]->mouse->name.find("Bot"), std::string::npos);
    Frames(300);
    ASSERT_NE(Match(), nullptr) << "the demo plays on while nobody touches anything";

    kit->Queue(MouseEventKind::RelativeMotion, 1, 1, 2);
    Frames(2);
    ASSERT_NE(Menu(), nullptr) << "back in the menu at once";
    EXPECT_EQ(bots.DemoCount(), 0);
    // Some frames for the demo's robots to leave before the yard is counted.
    Frames(5);
    EXPECT_TRUE(Menu()->JoinedPlayers().empty()) << "the demo bots left with the demo";
    // The movement that ended the demo did not bring its mouse into the game, as the empty list
    // shows; it takes another one to join.
    kit->Queue(MouseEventKind::RelativeMotion, 1, 0, 4);
    Frames(1);
    EXPECT_EQ(Menu()->JoinedPlayers().size(), 1u) << "a person joins as usual";
}

TEST_F(BotMenuTest, AKeyEndsTheDemoAndBotsThePlayerAddedStayForTheNextMatch)
{
    // 33 seconds at most, a little more than the wait of thirty.
    ASSERT_TRUE(UntilTheDemo(3300));
    Key(sf::Keyboard::Space);
    Frames(1);
    ASSERT_NE(Menu(), nullptr);
    // Bots a player adds join the menu; with them there, no demo comes.
    Key(sf::Keyboard::B);
    // 31 seconds, long enough for a demo if the added bot did not hold it back.
    Frames(3100);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(bots.DemoCount(), 0);
    EXPECT_EQ(Menu()->JoinedPlayers().size(), 1u);
}
TEST_F(BotMenuTest, BotsTakePartInTheMatchAPersonStarts)
{
    Key(sf::Keyboard::B);
    Key(sf::Keyboard::B);
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 3);
    Frames(3);
    ASSERT_EQ(Menu()->JoinedPlayers().size(), 3u);
    // The person comes first in the list although the bots were added earlier; the next assertion
    // makes sure of it, since the loop moves this robot.
    Player* person = Menu()->JoinedPlayers()[0];
    ASSERT_FALSE(bots.Steers(person->mouse));
    // The person's robot stands on the start box until the countdown is over.
    for (int frame = 0; frame < 400 && Menu(); ++frame)
    {
        // Set again in each frame, so that the robot's own movement cannot carry it off the box
        // during the countdown.
        person->position = Menu()->GetStartBox()->position;
        // The steps of 1 and -1 cancel out, so the mouse stays in use without pushing the robot
        // one way.
        kit->Queue(MouseEventKind::RelativeMotion, 0, 1, frame % 2 == 0 ? 1 : -1);
        Frames(1);
        // The frame may have started the match, and then there is no menu to ask for its players.
        if (Menu())
        {
            person = Menu()->JoinedPlayers()[0];
        }
    }
    ASSERT_NE(Match(), nullptr);
    EXPECT_FALSE(Match()->IsDemo());
    const std::vector<Player*> robots = Match()->GetGamePlay()->Players();
    ASSERT_EQ(robots.size(), 3u);
    // Waits for the countdown of the match, at most ten seconds, so that the frames measured below
    // are frames of play.
    for (int frame = 0; frame < 1000 && Match()->GetGamePlay()->countdownRunning; ++frame)
    {
        Frames(1);
    }
    const sf::Vector2f botStart = robots[1]->position;
    Frames(200);
    // Comes before the distance, as the robots pointed to belong to the match and may be gone with
    // it.
    ASSERT_NE(Match(), nullptr);
    EXPECT_GT(std::hypot(robots[1]->position.x - botStart.x, robots[1]->position.y - botStart.y),
              50.0f)
        << "the bot plays its robot in the match";
}
} // namespace
