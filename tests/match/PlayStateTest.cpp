// A whole match in a small arena: the start delay, the robots on their circle, the
// match rules deciding, and the fresh start menu two seconds after the end.
#include "match/PlayState.h"

#include "gui/GuiManager.h"
#include "gui/HealthBar.h"
#include "match/GamePlay.h"
#include "menu/StartMeny.h"
#include "players/RobotWorld.h"
#include "state/StateManager.h"
#include "support/WindowPixels.h"
#include "world/EntityManager.h"

#include <cmath>

namespace
{
class PlayStateTest : public RobotWorld
{
protected:
    PlayStateTest()
    {
        folder.Write("Config/Gameplay.ini", "[Level1]\nStartTime = 100\nplayerSpawnX = 900\n"
                                            "playerSpawnY = 500\nFieldMiddleX = 960\n"
                                            "FieldMiddleY = 540\n");
        // As the game does: after a match comes a fresh start menu.
        manager.SetStartState([] { return std::make_unique<StartMeny>(); });
    }

    // The menu's robots, as they stand when the countdown ends.
    void Join(int count)
    {
        // Players whose definitions the small game folder holds.
        const int defined[] = {0, 2, 10, 5};
        for (int n = 0; n < count; ++n)
        {
            menuRobots.push_back(Robot(defined[n]));
        }
    }

    PlayState& Start()
    {
        std::vector<Player*> joined;
        for (auto& robot : menuRobots)
        {
            joined.push_back(robot.get());
        }
        match = std::make_unique<PlayState>(joined);
        match->Initialize(&manager, &window, &content, &input);
        return *match;
    }

    std::vector<Player*> Robots() const { return match->GetGamePlay()->Players(); }

    // Updates until the phase changes (at most `frames` updates of 10 ms).
    void UpdateUntil(MatchPhase phase, int frames = 2000)
    {
        for (int i = 0; i < frames && match->Phase() != phase; ++i)
        {
            match->Update(10.0f);
        }
    }

    std::vector<std::unique_ptr<Player>> menuRobots;
    std::unique_ptr<PlayState> match;
};

TEST_F(PlayStateTest, RobotsWaitOutTheStartDelayThenStandOnTheirCircle)
{
    Join(4);
    PlayState& state = Start();
    ASSERT_EQ(Robots().size(), 4u);
    for (Player* robot : Robots())
    {
        EXPECT_FALSE(robot->Has(EntityFlags::Active));
        EXPECT_EQ(robot->scene, state.GetScene());
    }
    state.Update(90.0f);
    EXPECT_EQ(state.Phase(), MatchPhase::Starting);
    state.Update(10.0f);
    EXPECT_EQ(state.Phase(), MatchPhase::Playing);
    const sf::Vector2f expected[] = {{900, 650}, {1050, 500}, {900, 350}, {750, 500}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(Robots()[i]->position.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(Robots()[i]->position.y, expected[i].y, 1e-3f) << i;
        EXPECT_TRUE(Robots()[i]->Has(EntityFlags::Active));
        EXPECT_EQ(Robots()[i]->energy, 10.0f);
    }
    EXPECT_TRUE(state.GetGamePlay()->countdownRunning);
}

TEST_F(PlayStateTest, TheCopiesTakeOverTheBarsAndTheMenuRobotsAreOnlyRead)
{
    Join(2);
    menuRobots[1]->energy = 7.0f;
    HealthBar* bar = menuRobots[1]->GetHealthBar();
    PlayState& state = Start();
    EXPECT_TRUE(state.GetGuiManager()->Holds(bar));
    ASSERT_NE(bar->GetReading(), nullptr);
    EXPECT_EQ(bar->GetReading()->energy, 7.0f);
    EXPECT_EQ(Robots()[1]->energy, 7.0f);
    Robots()[1]->GainEnergy(1.0f);
    EXPECT_EQ(bar->GetReading()->energy, 8.0f) << "the bar shows the copy";
    EXPECT_EQ(menuRobots[1]->GetHealthBar(), nullptr) << "the bar has one owner at a time";
    EXPECT_NE(Robots()[1], menuRobots[1].get());
    // The menu goes before the match, as when the state manager switches.
    menuRobots.clear();
    state.Update(10.0f);
    match.reset();
}

TEST_F(PlayStateTest, TwoRobotsStartOppositeEachOtherAndNothingMovesDuringTheCountdown)
{
    Join(2);
    PlayState& state = Start();
    UpdateUntil(MatchPhase::Playing);
    EXPECT_NEAR(std::hypot(Robots()[0]->position.x - Robots()[1]->position.x,
                           Robots()[0]->position.y - Robots()[1]->position.y),
                300.0f, 1e-3f);
    Robots()[0]->core.carriedVelocity = {500.0f, 0.0f};
    const sf::Vector2f before = Robots()[0]->position;
    state.Update(10.0f);
    EXPECT_EQ(Robots()[0]->position, before);
}

// The controllers are read as a frame of the match begins, as in the menu: a motion made
// before a frame moves its robot in that very frame.
TEST_F(PlayStateTest, AMotionMadeBeforeAFrameMovesItsRobotInThatFrame)
{
    testing::internal::CaptureStdout();
    input.Init();
    testing::internal::GetCapturedStdout();
    Join(2);
    MouseState* hand = input.GetMouse(0);
    menuRobots[0]->mouse = hand;
    menuRobots[0]->lastMouseX = hand->x;
    menuRobots[0]->lastMouseY = hand->y;
    PlayState& state = Start();
    UpdateUntil(MatchPhase::Playing);
    for (int frame = 0; frame < 1000 && state.GetGamePlay()->countdownRunning; ++frame)
    {
        state.Update(10.0f);
    }
    ASSERT_FALSE(state.GetGamePlay()->countdownRunning);
    const sf::Vector2f before = Robots()[0]->position;
    state.Update(10.0f);
    ASSERT_EQ(Robots()[0]->position, before) << "at rest";
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 100);
    state.Update(10.0f);
    EXPECT_GT(Robots()[0]->position.x, before.x);
}

TEST_F(PlayStateTest, AOneRobotMatchEndsAfterTheCountdownAndTheMenuReturns)
{
    Join(1);
    PlayState& state = Start();
    UpdateUntil(MatchPhase::Ending);
    ASSERT_EQ(state.Phase(), MatchPhase::Ending);
    EXPECT_TRUE(state.GetGamePlay()->won);
    EXPECT_FALSE(manager.HasPendingState());
    for (int i = 0; i < 199; ++i)
    {
        state.Update(10.0f);
    }
    EXPECT_FALSE(manager.HasPendingState());
    state.Update(10.0f);
    EXPECT_TRUE(manager.HasPendingState()) << "2000 ms after the winner";
}

TEST_F(PlayStateTest, AMatchWithoutSurvivorsEndsAsADraw)
{
    Join(2);
    PlayState& state = Start();
    UpdateUntil(MatchPhase::Playing);
    while (state.GetGamePlay()->countdownRunning)
    {
        state.Update(10.0f);
    }
    for (Player* robot : Robots())
    {
        robot->energy = 0.0f;
    }
    UpdateUntil(MatchPhase::Ending);
    ASSERT_EQ(state.Phase(), MatchPhase::Ending);
    EXPECT_TRUE(state.GetGamePlay()->draw);
    UpdateUntil(MatchPhase::Starting);
    EXPECT_TRUE(manager.HasPendingState());
}

TEST_F(PlayStateTest, StartDelaysAroundAndBeyondTheCountdownBringTheRobotsIntoPlay)
{
    // The match rules' countdown is over after about 5010 ms of updates.
    for (const int startTime : {0, 10, 4990, 5000, 5010, 5020, 5030, 5040, 7500, 20000})
    {
        SCOPED_TRACE("start delay " + std::to_string(startTime) + " ms");
        // Every match takes its menu robots' health bars over: new robots for each.
        match.reset();
        menuRobots.clear();
        Join(2);
        folder.Write("Config/Gameplay.ini", "[Level1]\nStartTime = " + std::to_string(startTime) +
                                                "\nplayerSpawnX = 900\nplayerSpawnY = 500\n");
        PlayState& state = Start();
        const GamePlay& rules = *state.GetGamePlay();
        UpdateUntil(MatchPhase::Playing, startTime / 10 + 10);
        ASSERT_EQ(state.Phase(), MatchPhase::Playing);
        for (int frame = 0; frame < 600 && rules.countdownRunning; ++frame)
        {
            state.Update(10.0f);
        }
        for (int frame = 0; frame < 50; ++frame)
        {
            state.Update(10.0f);
        }
        EXPECT_FALSE(rules.won) << rules.victoryText.getString().toAnsiString();
        EXPECT_EQ(state.Phase(), MatchPhase::Playing);
        for (Player* robot : Robots())
        {
            EXPECT_TRUE(robot->Has(EntityFlags::Active));
        }

        // Once in play, two robots that are both gone still end the match as a draw.
        for (Player* robot : Robots())
        {
            robot->energy = 0.0f;
        }
        UpdateUntil(MatchPhase::Ending);
        EXPECT_TRUE(rules.draw);
    }
}

TEST_F(PlayStateTest, EveryMatchStartSaysThereIsNoWaveManager)
{
    Join(1);
    testing::internal::CaptureStdout();
    Start();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Couldn't initialize WaveManager class!\n");
}

// The floor markings lie on the arena's picture; without the picture the floor is black and
// the markings still show.
TEST_F(PlayStateTest, WithoutTheArenaPictureTheDecalsStillShow)
{
    ASSERT_EQ(content.GetImage("Arena"), nullptr);
    folder.Write("Content/Animations/marks.xml",
                 "<S><Animations><Animation Id=\"mark\" PosInSpriteSheetX=\"0\" "
                 "PosInSpriteSheetY=\"0\" Columns=\"1\" Frames=\"1\" FrameWidth=\"8\" "
                 "FrameHeight=\"8\" xPivot=\"4\" yPivot=\"4\" Delay=\"10\" Loop=\"1\"/>"
                 "</Animations></S>");
    WritePng(folder.path / "Content/marks.png", 8, 8, sf::Color::Magenta);
    testing::internal::CaptureStdout();
    content.LoadImage("marks", "Content/marks.png");
    testing::internal::GetCapturedStdout();
    content.LoadAnimations(&window);
    folder.Write("Config/Decals.ini", "[Mark]\nAnimation = mark\nSpriteSheet = marks\n"
                                      "PosX = 20\nPosY = 40\n");
    testing::internal::CaptureStdout();
    PlayState& state = Start();
    testing::internal::GetCapturedStdout();
    for (int frame = 0; frame < 2; ++frame)
    {
        state.Draw(10.0f);
        const sf::Image shown = Shown(window);
        EXPECT_EQ(shown.getPixel(20, 40), sf::Color::Magenta) << "frame " << frame;
        EXPECT_EQ(shown.getPixel(40, 20), sf::Color::Black) << "frame " << frame;
    }
}
} // namespace
