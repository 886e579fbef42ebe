// A whole match in a small arena: the start delay, the robots on their circle, the
// match rules deciding, and the fresh start menu two seconds after the end.
#include "match/PlayState.h"

#include "bots/BotTeam.h"
#include "gui/GuiManager.h"
#include "gui/HealthBar.h"
#include "match/ArenaChoice.h"
#include "match/GamePlay.h"
#include "match/MatchReplay.h"
#include "match/Scoreboard.h"
#include "menu/StartMeny.h"
#include "players/RobotWorld.h"
#include "powerups/PowerUpSpawner.h"
#include "state/StateManager.h"
#include "support/WindowPixels.h"
#include "world/EntityManager.h"

#include <SFML/Window/Event.hpp>
#include <cmath>
#include <sstream>

namespace
{
// Runs a real match on the small game folder. Join makes the menu's robots, Steer ties one to a
// controller, and Start builds the match from them. Steer needs InitInput before it and belongs
// before Start, because the match plays with copies of the robots taken at its start and later
// changes to the menu's robots do not reach them.
class PlayStateTest : public RobotWorld
{
protected:
    PlayStateTest()
    {
        // A start delay of 100 ms is over after ten updates of 10 ms, which keeps the tests short.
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
        // The count may be 4 at most, the number of ids above. Every call begins with the first id
        // again, so a test that needs new robots clears menuRobots before it joins more.
        for (int n = 0; n < count; ++n)
        {
            menuRobots.push_back(Robot(defined[n]));
        }
    }

    PlayState& Start(Scoreboard* scores = nullptr, BotTeam* bots = nullptr,
                     ArenaChoice* arenas = nullptr)
    {
        // The match gets plain pointers; menuRobots goes on owning the robots.
        std::vector<Player*> joined;
        for (auto& robot : menuRobots)
        {
            joined.push_back(robot.get());
        }
        // If a match is still there, it is destroyed only after the new one has been constructed.
        // The reference returned below is good until the next Start or match.reset().
        match = std::make_unique<PlayState>(joined, bots, false, nullptr, scores, arenas);
        match->Initialize(&manager, &window, &content, &input);
        return *match;
    }

    // The match's own copies, in the order the menu's robots were joined. Tests that hurt or move
    // a robot in play must use these and not menuRobots.
    std::vector<Player*> Robots() const { return match->GetGamePlay()->Players(); }

    // Steers menu robot `robot` with controller `number` of the input manager.
    void Steer(std::size_t robot, int number)
    {
        MouseState* hand = input.GetMouse(number);
        menuRobots[robot]->mouse = hand;
        // The controller's present reading becomes the robot's last one, so that whatever it
        // travelled earlier does not count as a motion in the first frame.
        menuRobots[robot]->lastMouseX = hand->x;
        menuRobots[robot]->lastMouseY = hand->y;
    }

    void InitInput()
    {
        testing::internal::CaptureStdout();
        input.Init();
        testing::internal::GetCapturedStdout();
    }

    // Runs the start delay and the countdown: the robots are in play.
    void PlayUntilTheRobotsMove()
    {
        UpdateUntil(MatchPhase::Playing);
        // At most 10 s of updates, about twice the countdown, so that a countdown that never ends
        // fails the check below instead of hanging the test. A failed check leaves this helper
        // only; the calling test goes on.
        for (int frame = 0; frame < 1000 && match->GetGamePlay()->countdownRunning; ++frame)
        {
            match->Update(10.0f);
        }
        ASSERT_FALSE(match->GetGamePlay()->countdownRunning);
    }

    void PressKey(sf::Keyboard::Key key)
    {
        // The event goes straight to the match and not through the window. Starting from zero
        // leaves Shift, Ctrl and Alt unpressed.
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = key;
        match->HandleEvent(event);
    }

    // Updates until the phase changes (at most `frames` updates of 10 ms).
    void UpdateUntil(MatchPhase phase, int frames = 2000)
    {
        // Gives up without a word after the last update, so a test that depends on the phase has
        // to check it afterwards. If the phase is already the right one, no update is made.
        for (int i = 0; i < frames && match->Phase() != phase; ++i)
        {
            match->Update(10.0f);
        }
    }

    // Declared before the match, so at the end of a test the match is destroyed first and the
    // menu's robots after it.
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
    // 90 ms is still short of the 100 ms delay; the next 10 ms reach it exactly, and that same
    // update changes the phase.
    state.Update(90.0f);
    EXPECT_EQ(state.Phase(), MatchPhase::Starting);
    state.Update(10.0f);
    EXPECT_EQ(state.Phase(), MatchPhase::Playing);
    // A circle of radius 150 around the spawn point (900, 500), a quarter turn apart for four
    // robots. The first stands at y 650, which is below the centre because y grows downwards on
    // the screen.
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
    // An energy other than the starting 10 makes it visible that the value was carried over and
    // not set afresh.
    menuRobots[1]->energy = 7.0f;
    HealthBar* bar = menuRobots[1]->GetHealthBar();
    PlayState& state = Start();
    EXPECT_TRUE(state.GetGuiManager()->Holds(bar));
    ASSERT_NE(bar->GetReading(), nullptr);
    EXPECT_EQ(bar->GetReading()->energy, 7.0f);
    EXPECT_EQ(Robots()[1]->energy, 7.0f);
    // Changes the copy alone. The bar going from 7 to 8 shows that it reads the match's robot and
    // not the menu's, which still has 7.
    Robots()[1]->GainEnergy(1.0f);
    EXPECT_EQ(bar->GetReading()->energy, 8.0f) << "the bar shows the copy";
    EXPECT_EQ(menuRobots[1]->GetHealthBar(), nullptr) << "the bar has one owner at a time";
    EXPECT_NE(Robots()[1], menuRobots[1].get());
    // The menu goes before the match, as when the state manager switches.
    menuRobots.clear();
    // With the menu's robots gone, this update and the end of the match would touch freed memory
    // if the match still held pointers to them.
    state.Update(10.0f);
    match.reset();
}

TEST_F(PlayStateTest, TwoRobotsStartOppositeEachOtherAndNothingMovesDuringTheCountdown)
{
    Join(2);
    PlayState& state = Start();
    UpdateUntil(MatchPhase::Playing);
    // Two robots stand half a turn apart, so the distance is twice the radius: 2 x 150 = 300.
    EXPECT_NEAR(std::hypot(Robots()[0]->position.x - Robots()[1]->position.x,
                           Robots()[0]->position.y - Robots()[1]->position.y),
                300.0f, 1e-3f);
    // A speed is given by hand, since a robot at rest would stay in place with or without the
    // countdown. The phase is already Playing here, so it is the countdown that has to hold the
    // robot.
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
    // One frame without any motion first: if the robot drifted by itself, the comparison after the
    // queued motion would prove nothing.
    state.Update(10.0f);
    ASSERT_EQ(Robots()[0]->position, before) << "at rest";
    // Queued before the update and read by it. The fake mouse's axis 0 is the sideways one, so 100
    // steps must raise x.
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 100);
    state.Update(10.0f);
    EXPECT_GT(Robots()[0]->position.x, before.x);
}

TEST_F(PlayStateTest, AOneRobotMatchEndsAfterTheCountdownAndTheMenuReturns)
{
    Join(1);
    PlayState& state = Start();
    // With a single robot there is nobody to beat, so the rules name it the winner as soon as the
    // countdown is over.
    UpdateUntil(MatchPhase::Ending);
    ASSERT_EQ(state.Phase(), MatchPhase::Ending);
    EXPECT_TRUE(state.GetGamePlay()->won);
    EXPECT_FALSE(manager.HasPendingState());
    // 199 updates make 1990 ms, one step short of the end delay; the one after the loop makes it
    // 2000 and asks for the menu.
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
    // Both lose their energy between two updates, so the rules find them gone at the same time and
    // neither can be taken for the last survivor.
    for (Player* robot : Robots())
    {
        robot->energy = 0.0f;
    }
    UpdateUntil(MatchPhase::Ending);
    ASSERT_EQ(state.Phase(), MatchPhase::Ending);
    EXPECT_TRUE(state.GetGamePlay()->draw);
    // Used here to let time pass: it runs for up to 2000 updates, or 20 s, far more than the two
    // seconds after which the menu is asked for.
    UpdateUntil(MatchPhase::Starting);
    EXPECT_TRUE(manager.HasPendingState());
}

TEST_F(PlayStateTest, StartDelaysAroundAndBeyondTheCountdownBringTheRobotsIntoPlay)
{
    // The match rules' countdown is over after about 5010 ms of updates.
    for (const int startTime : {0, 10, 4990, 5000, 5010, 5020, 5030, 5040, 7500, 20000})
    {
        // The delays lie well before, closely around and far beyond the end of the countdown. In
        // the late ones the countdown could run out while the robots are still waiting, and the
        // rules must not take robots that are not in play yet for dead ones.
        SCOPED_TRACE("start delay " + std::to_string(startTime) + " ms");
        // Every match takes its menu robots' health bars over: new robots for each.
        match.reset();
        menuRobots.clear();
        Join(2);
        folder.Write("Config/Gameplay.ini", "[Level1]\nStartTime = " + std::to_string(startTime) +
                                                "\nplayerSpawnX = 900\nplayerSpawnY = 500\n");
        PlayState& state = Start();
        const GamePlay& rules = *state.GetGamePlay();
        // The limit grows with the delay and leaves ten updates to spare: for 5010 ms it is 501 +
        // 10 = 511.
        UpdateUntil(MatchPhase::Playing, startTime / 10 + 10);
        ASSERT_EQ(state.Phase(), MatchPhase::Playing);
        for (int frame = 0; frame < 600 && rules.countdownRunning; ++frame)
        {
            state.Update(10.0f);
        }
        // Another half second after the countdown, in which a wrong verdict would show.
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
        // The checks above would also pass if the rules had stopped deciding altogether, so a real
        // end of the match has to be seen as well.
        UpdateUntil(MatchPhase::Ending);
        EXPECT_TRUE(rules.draw);
    }
}

TEST_F(PlayStateTest, EveryMatchStartSaysThereIsNoWaveManager)
{
    Join(1);
    // Starts after Join, so that only what the start of the match prints is compared. The text
    // must be equal, so one further line would fail the test.
    testing::internal::CaptureStdout();
    Start();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Couldn't initialize WaveManager class!\n");
}

// The floor markings lie on the arena's picture; without the picture the floor is black and
// the markings still show.
TEST_F(PlayStateTest, WithoutTheArenaPictureTheDecalsStillShow)
{
    // The test rests on this: with a picture loaded, the black floor below would prove nothing.
    ASSERT_EQ(content.GetImage("Arena"), nullptr);
    folder.Write("Content/Animations/marks.xml",
                 "<S><Animations><Animation Id=\"mark\" PosInSpriteSheetX=\"0\" "
                 "PosInSpriteSheetY=\"0\" Columns=\"1\" Frames=\"1\" FrameWidth=\"8\" "
                 "FrameHeight=\"8\" xPivot=\"4\" yPivot=\"4\" Delay=\"10\" Loop=\"1\"/>"
                 "</Animations></S>");
    // The image is one plain colour that the black floor cannot have, so a single pixel is enough
    // to tell whether the mark was drawn.
    WritePng(folder.path / "Content/marks.png", 8, 8, sf::Color::Magenta);
    testing::internal::CaptureStdout();
    content.LoadImage("marks", "Content/marks.png");
    testing::internal::GetCapturedStdout();
    content.LoadAnimations(&window);
    // With the pivot (4, 4) the 8 x 8 mark covers x 16 to 24 and y 36 to 44. The position has
    // different x and y so that the pixel checked at (40, 20) would catch them being swapped.
    folder.Write("Config/Decals.ini", "[Mark]\nAnimation = mark\nSpriteSheet = marks\n"
                                      "PosX = 20\nPosY = 40\n");
    testing::internal::CaptureStdout();
    PlayState& state = Start();
    testing::internal::GetCapturedStdout();
    // Drawn twice, because a mark that shows in the first frame only would pass a single check.
    for (int frame = 0; frame < 2; ++frame)
    {
        state.Draw(10.0f);
        const sf::Image shown = Shown(window);
        EXPECT_EQ(shown.getPixel(20, 40), sf::Color::Magenta) << "frame " << frame;
        EXPECT_EQ(shown.getPixel(40, 20), sf::Color::Black) << "frame " << frame;
    }
}

// Everything the match counts, as one picture that a pause must leave as it is.
struct Clocks
{
    std::uint64_t steps;
    float spawnerWait;
    int quietTime;
    float damagePause;
    int countdown;
    std::vector<float> idleTimes;
    std::vector<sf::Vector2f> places;

    // Compared exactly, floats too: a paused match must not touch these values at all, so no
    // tolerance is wanted. A field added to the struct has to be added here as well, or a pause
    // could change it unnoticed.
    bool operator==(const Clocks& other) const
    {
        return steps == other.steps && spawnerWait == other.spawnerWait &&
               quietTime == other.quietTime && damagePause == other.damagePause &&
               countdown == other.countdown && idleTimes == other.idleTimes &&
               places == other.places;
    }
};

Clocks ClocksOf(const PlayState& state)
{
    const GamePlay& rules = *state.GetGamePlay();
    // The values are given by position, so their order must follow the order of the fields. The
    // two lists start empty and are filled robot by robot below.
    Clocks clocks{state.Steps(),
                  state.GetSpawner()->timer,
                  rules.inactivityTime,
                  rules.damagePauseTime,
                  rules.countdown,
                  {},
                  {}};
    for (const Player* robot : rules.Players())
    {
        clocks.idleTimes.push_back(robot->core.idleTime);
        clocks.places.push_back(robot->position);
    }
    return clocks;
}

TEST_F(PlayStateTest, APauseStopsEveryClockUntilItsCountdownHasRunAndSwallowsItsMotion)
{
    folder.Write("Config/PowerUp/PowerUpSetting.ini", "[Settings]\nStartTimer = 500\n");
    InitInput();
    Join(2);
    Steer(0, 0);
    PlayState& state = Start();
    PlayUntilTheRobotsMove();
    state.Update(10.0f);
    // Switched on by hand so that its time is running; otherwise the pause would have nothing to
    // stop there and the check would be empty.
    state.GetGamePlay()->damagePause = true; // a hit was commented a moment ago
    state.Update(10.0f);
    const Clocks before = ClocksOf(state);

    PressKey(sf::Keyboard::P);
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 300); // fidgeting during the pause
    // 30 s of updates, far longer than any frame hiccup, so a clock that creeps on during the
    // pause cannot hide.
    for (int step = 0; step < 3000; ++step)
    {
        state.Update(10.0f);
    }
    EXPECT_EQ(state.Pause().GetStage(), MatchPause::Stage::Paused);
    EXPECT_TRUE(ClocksOf(state) == before) << "nothing moves and no time counts";

    // The middle button goes on: three seconds later the match takes its next step.
    kit->Queue(MouseEventKind::Button, 0, 2, 1);
    // Press and release both wait in the queue and are read by the next update together, which
    // must still count as one press: a second one would stop the match again.
    kit->Queue(MouseEventKind::Button, 0, 2, 0);
    // The first of these updates only takes in the button, and the other 299 count 2990 ms of the
    // three seconds. The update after the loop completes them and is at the same time the match's
    // next step.
    for (int step = 0; step < 300; ++step)
    {
        state.Update(10.0f);
    }
    EXPECT_EQ(state.Pause().GetStage(), MatchPause::Stage::Resuming);
    EXPECT_TRUE(ClocksOf(state) == before) << "the countdown does not count for the match";
    state.Update(10.0f);
    EXPECT_TRUE(state.Pause().Running());
    const Clocks after = ClocksOf(state);
    EXPECT_EQ(after.steps, before.steps + 1);
    // The spawner's wait runs down while the other times run up, so one step of 10 ms takes 10
    // from it and adds 10 to them.
    EXPECT_EQ(after.spawnerWait, before.spawnerWait - 10.0f);
    EXPECT_EQ(after.quietTime, before.quietTime + 10);
    EXPECT_EQ(after.damagePause, before.damagePause + 10.0f);
    EXPECT_EQ(after.places, before.places) << "the motion made during the pause moves nothing";

    // What the hand does now moves the robot again.
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 100);
    // Shows that just the motion made during the pause was dropped and that the robot still
    // listens to its controller.
    state.Update(10.0f);
    EXPECT_GT(Robots()[0]->position.x, before.places[0].x);
}

TEST_F(PlayStateTest, ABotNeverPausesThoughAPersonsStartOrMiddleButtonDoes)
{
    std::ostringstream problems;
    BotTeam bots(input, BotSettings::Read(IniFile(), problems), 7);
    InitInput();
    ASSERT_TRUE(bots.Add("hard"));
    ASSERT_TRUE(bots.Add("hard"));
    // After this update the two bots count as controllers beside the person's mouse, three in all,
    // so each robot can be tied to the controller with its own number: 0 is the person, 1 and 2
    // are the bots.
    input.Update();
    ASSERT_EQ(input.GetMouseCount(), 3);
    Join(3);
    for (int robot = 0; robot < 3; ++robot)
    {
        Steer(static_cast<std::size_t>(robot), robot);
    }
    PlayState& state = Start(nullptr, &bots);
    // The bots play on at full tilt, turrets and all: the match never stops for them.
    for (int step = 0; step < 3000 && state.Phase() != MatchPhase::Ending; ++step)
    {
        state.Update(10.0f);
        ASSERT_TRUE(state.Pause().Running()) << "step " << step;
    }
    // The person's mouse is controller 0; the pause is expected in the very update that reads the
    // button.
    kit->Queue(MouseEventKind::Button, 0, 2, 1);
    state.Update(10.0f);
    EXPECT_EQ(state.Pause().GetStage(), MatchPause::Stage::Paused);
    // The bots are local to this test and are gone before the fixture destroys the match, so the
    // match is shut down while they still exist.
    state.Shutdown();
}

TEST_F(PlayStateTest, TheWinnersControllerScoresAndTheStandingsShowEveryRobotOfTheMatch)
{
    InitInput();
    Scoreboard scores;
    // Wins belong to the seat of a controller, not to a robot. The robots are made anew for every
    // match below, and still the wins go on counting 1, 2, 3.
    const int seat = scores.SeatOf(input, 0);
    for (int played = 1; played <= 3; ++played)
    {
        menuRobots.clear();
        Join(1);
        Steer(0, 0);
        PlayState& state = Start(&scores);
        UpdateUntil(MatchPhase::Ending);
        ASSERT_EQ(state.Phase(), MatchPhase::Ending);
        EXPECT_EQ(scores.WinsOf(seat), played);
        ASSERT_NE(state.Standings(), nullptr);
        // The robot's name with its wins, the new win already included.
        EXPECT_EQ(state.Standings()->Words(),
                  (std::vector<std::string>{"Wins:", "Green " + std::to_string(played)}));
        // Checked in the update that ended the match, when nothing has been taken off the delay
        // yet.
        EXPECT_EQ(state.PhaseTimer(), PlayState::EndDelay);
        state.Shutdown();
    }

    // Nobody scores in a draw; the standings still show the match's robots.
    menuRobots.clear();
    Join(2);
    // Only the first robot gets a controller; the second has none and is still listed, with 0
    // wins.
    Steer(0, 0);
    PlayState& draw = Start(&scores);
    PlayUntilTheRobotsMove();
    for (Player* robot : Robots())
    {
        robot->energy = 0.0f;
    }
    UpdateUntil(MatchPhase::Ending);
    ASSERT_TRUE(draw.GetGamePlay()->draw);
    EXPECT_EQ(scores.WinsOf(seat), 3);
    EXPECT_EQ(draw.Standings()->Words(), (std::vector<std::string>{"Wins:", "Green 3", "Two 0"}));
    draw.Shutdown();
}

TEST_F(PlayStateTest, TheWinThatReachesTheLimitWinsTheSeriesAndTheScoresStartAgain)
{
    InitInput();
    // The limit is two wins. The first match makes it 1, the second reaches 2, wins the series and
    // clears the scores, and the third begins again with 1, hence false, true, false.
    Scoreboard scores(2);
    const int seat = scores.SeatOf(input, 0);
    std::vector<bool> seriesWon;
    for (int played = 0; played < 3; ++played)
    {
        menuRobots.clear();
        Join(1);
        Steer(0, 0);
        PlayState& state = Start(&scores);
        UpdateUntil(MatchPhase::Ending);
        seriesWon.push_back(state.GetGamePlay()->seriesWon);
        if (state.GetGamePlay()->seriesWon)
        {
            EXPECT_EQ(state.GetGamePlay()->seriesText.getString(), "Green wins the series!");
            EXPECT_EQ(state.PhaseTimer(), PlayState::SeriesEndDelay);
            // The standings still say 2 although the scoreboard is already back at 0, so they must
            // be taken before the scores are cleared.
            EXPECT_EQ(state.Standings()->Words(),
                      (std::vector<std::string>{"Wins (first to 2):", "Green 2"}));
            EXPECT_EQ(scores.WinsOf(seat), 0);
        }
        state.Shutdown();
    }
    EXPECT_EQ(seriesWon, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(scores.WinsOf(seat), 1);
}

TEST_F(PlayStateTest, AControllerPluggedInOrPulledOutDuringAMatchIsNamedOnScreenForAMoment)
{
    InitInput();
    Join(2);
    PlayState& state = Start();
    state.Update(10.0f);
    EXPECT_TRUE(state.NoticesShown().empty()) << "the controllers there already are no news";
    testing::internal::CaptureStdout();
    // The number returned is the new mouse's, and the disconnect queued below needs it to name the
    // same one.
    const int plugged = kit->Plug("Friend's mouse");
    state.Update(10.0f);
    EXPECT_EQ(state.NoticesShown(), std::vector<std::string>{"Connected: Friend's mouse"});
    kit->Queue(MouseEventKind::Disconnect, plugged);
    state.Update(10.0f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(state.NoticesShown(), (std::vector<std::string>{"Connected: Friend's mouse",
                                                              "Disconnected: Friend's mouse"}));
    // Waits at most 10 s for the notices to go, without fixing how long they are shown.
    for (int frame = 0; frame < 1000 && !state.NoticesShown().empty(); ++frame)
    {
        state.Update(10.0f);
    }
    EXPECT_TRUE(state.NoticesShown().empty()) << "gone after a moment";
}
} // namespace

namespace
{
// A second arena beside the first: its platform the right three quarters of the field.
void WritePitArena(TempFolder& folder, ContentManager& content)
{
    // The arenas share the middle of the field but have different spawn points, (900, 500) and
    // (1200, 540), so a robot's place tells which one is being played.
    folder.Write("Config/Gameplay.ini", "[Level1]\nStartTime = 100\nplayerSpawnX = 900\n"
                                        "playerSpawnY = 500\nFieldMiddleX = 960\n"
                                        "FieldMiddleY = 540\n"
                                        "[Level2]\nStartTime = 100\nplayerSpawnX = 1200\n"
                                        "playerSpawnY = 540\nFieldMiddleX = 960\n"
                                        "FieldMiddleY = 540\nPicture = pit\nDeathZone = pit\n"
                                        "Walls = Config/PitWalls.txt\n");
    std::string posts;
    // Eight posts in a row at x 1500, 1540 and so on up to 1780, all at y 200, away from the
    // circle the robots start on.
    for (int n = 0; n < 8; ++n)
    {
        posts += "[Post" + std::to_string(n) + "]\npositionX = " + std::to_string(1500 + 40 * n) +
                 "\npositionY = 200\n";
    }
    folder.Write("Config/PitWalls.txt", posts);
    sf::Image pit;
    pit.create(1920, 1080, sf::Color::White);
    // The left 480 of the 1920 columns are black and so are the void; the platform begins at x
    // 480.
    for (unsigned y = 0; y < 1080; ++y)
    {
        for (unsigned x = 0; x < 480; ++x)
        {
            pit.setPixel(x, y, sf::Color::Black);
        }
    }
    ASSERT_TRUE(pit.saveToFile((folder.path / "Content/pit.png").string()));
    testing::internal::CaptureStdout();
    // The name must be the one that Picture and DeathZone give in [Level2], or the arena would not
    // count as playable. A failed check here ends this function but not the test that called it.
    ASSERT_TRUE(content.LoadImage("pit", "Content/pit.png"));
    testing::internal::GetCapturedStdout();
}
} // namespace

TEST_F(PlayStateTest, TheMatchIsPlayedOnTheChosenArenaWhereverTheRobotsStoodInTheMenu)
{
    WritePitArena(folder, content);
    ArenaChoice arenas(IniFile("Config/Gameplay.ini"));
    ASSERT_TRUE(arenas.Choose("Level2"));
    Join(2);
    // Over what is this arena's void, but was the yard.
    menuRobots[0]->position = {100.0f, 500.0f};
    menuRobots[0]->Update(0.0f);
    testing::internal::CaptureStdout();
    PlayState& state = Start(nullptr, nullptr, &arenas);
    PlayUntilTheRobotsMove();
    const std::string said = testing::internal::GetCapturedStdout();
    // An arena that cannot be played would be replaced by the first with a line in the output, so
    // its absence shows that the chosen one was accepted.
    EXPECT_EQ(said.find("can't be played"), std::string::npos) << said;
    EXPECT_EQ(state.Arena(), "Level2");
    ASSERT_EQ(Robots().size(), 2u);
    for (Player* robot : Robots())
    {
        // Both robots stand on the circle of radius 150 around this arena's spawn point, including
        // the one that was left at (100, 500) in the menu. Its full energy below shows that the
        // void there did not touch it.
        EXPECT_NEAR(std::hypot(robot->position.x - 1200.0f, robot->position.y - 540.0f), 150.0f,
                    1.0f);
        EXPECT_EQ(robot->energy, 10.0f);
    }
    // The arena's own void takes a robot that rolls over it.
    Robots()[1]->position = {200.0f, 540.0f};
    // x 200 lies left of 480 and so over the black part of the mask; after two updates the robot
    // must have lost all its energy.
    state.Update(10.0f);
    state.Update(10.0f);
    EXPECT_EQ(Robots()[1]->energy, 0.0f);
}

TEST_F(PlayStateTest, ARotationMovesOnAfterEveryMatchPlayedAndOnlyThen)
{
    WritePitArena(folder, content);
    for (const bool rotate : {false, true})
    {
        SCOPED_TRACE(rotate ? "rotating" : "chosen");
        ArenaChoice arenas(IniFile("Config/Gameplay.ini"), rotate);
        ASSERT_TRUE(arenas.Choose("Level2"));
        menuRobots.clear();
        Join(1);
        PlayState& state = Start(nullptr, nullptr, &arenas);
        UpdateUntil(MatchPhase::Playing);
        // Being played is not enough to move the rotation on; until there is a result the choice
        // stays where it was.
        EXPECT_EQ(arenas.Next().section, "Level2") << "before the match is decided";
        UpdateUntil(MatchPhase::Ending);
        ASSERT_EQ(state.Phase(), MatchPhase::Ending);
        // Level2 is the last of the two arenas, so the rotation wraps round to Level1. Without
        // rotation the choice stays.
        EXPECT_EQ(arenas.Next().section, rotate ? "Level1" : "Level2");
        // The end's frames move it on no further.
        for (int i = 0; i < 50; ++i)
        {
            state.Update(10.0f);
        }
        EXPECT_EQ(arenas.Next().section, rotate ? "Level1" : "Level2");
        // The arenas are local to this round of the loop, so the match that was given a pointer to
        // them has to go first.
        match.reset();
    }
}

TEST_F(PlayStateTest, AReplayIsPlayedOnTheArenaItWasRecordedOn)
{
    WritePitArena(folder, content);
    for (const char* recordedOn : {"Level2", "Level1"})
    {
        SCOPED_TRACE(recordedOn);
        // Only the arena and the number of steps are filled in; the rest keeps its defaults, as
        // nothing is played here beyond the start.
        Recording recorded;
        recorded.arena = recordedOn;
        recorded.stepCount = 10;
        testing::internal::CaptureStdout();
        // Made straight from the recording and not through MatchReplay::Load, so no file of that
        // name has to exist.
        match = std::make_unique<PlayState>(std::make_unique<MatchReplay>(
            recorded, "a.tfreplay", MatchReplay::Afterwards::BackToMenu));
        match->Initialize(&manager, &window, &content, &input);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(match->Arena(), recordedOn);
        // The spawn point differs between the arenas, so it shows that the level's settings were
        // read from the recorded arena and not merely its name passed on.
        EXPECT_EQ(match->GetGamePlay()->spawnPoint.x,
                  std::string(recordedOn) == "Level2" ? 1200 : 900);
        match.reset();
    }
}
