// The start menu with mice the test moves: joining, leaving, the yard's fence and the
// start box's countdown.
#include "menu/StartMeny.h"

#include "gui/GuiManager.h"
#include "gui/GuiText.h"
#include "gui/ReadableText.h"
#include "match/ArenaChoice.h"
#include "match/PlayState.h"
#include "match/Scoreboard.h"
#include "menu/ArenaSign.h"
#include "menu/StartBox.h"
#include "players/RobotWorld.h"
#include "state/StateManager.h"
#include "world/EntityManager.h"

#include <SFML/Window/Event.hpp>
#include <algorithm>

namespace
{
class MenuTest : public RobotWorld
{
protected:
    explicit MenuTest(int mice = 13) : RobotWorld(mice)
    {
        testing::internal::CaptureStdout();
        content.LoadFont("ausprobe", SystemFont());
        testing::internal::GetCapturedStdout();
        input.Init();
        menu.Initialize(&manager, &window, &content, &input);
    }

    void Sideways(int mouseIndex, int counts = 5)
    {
        kit->Queue(MouseEventKind::RelativeMotion, mouseIndex, 0, counts);
    }

    Player* RobotOf(int mouseIndex)
    {
        for (Player* robot : menu.JoinedPlayers())
        {
            if (robot->mouse == input.GetMouse(mouseIndex))
            {
                return robot;
            }
        }
        return nullptr;
    }

    StartMeny menu;
};

TEST_F(MenuTest, OnlySidewaysMotionJoins)
{
    kit->Queue(MouseEventKind::RelativeMotion, 0, 1, 7);
    kit->Queue(MouseEventKind::Button, 1, 0, 1);
    kit->Queue(MouseEventKind::Button, 1, 0, 0);
    menu.Update(10.0f);
    EXPECT_TRUE(menu.JoinedPlayers().empty());
    Sideways(0);
    menu.Update(10.0f);
    ASSERT_EQ(menu.JoinedPlayers().size(), 1u);
    EXPECT_EQ(menu.JoinedPlayers()[0]->core.playerState, PlayerState::Ball)
        << "entered and updated";
    EXPECT_TRUE(menu.JoinedPlayers()[0]->Has(EntityFlags::Active));
}

TEST_F(MenuTest, TheBadgeOverARobotSaysItsControllersWinsWhateverItsColour)
{
    Scoreboard scores(3);
    const int second = scores.SeatOf(input, 1);
    scores.CountMatch({second}, second);
    StartMeny scored(nullptr, nullptr, &scores);
    scored.Initialize(&manager, &window, &content, &input);
    // The second mouse joins first, so its robot has the first colour this time.
    Sideways(1);
    scored.Update(10.0f);
    Sideways(0);
    scored.Update(10.0f);
    ASSERT_EQ(scored.JoinedPlayers().size(), 2u);
    const Player& first = *scored.JoinedPlayers()[0];
    ASSERT_EQ(first.mouse, input.GetMouse(1));
    EXPECT_EQ(scored.WinsShownOver(first), "1/3");
    EXPECT_EQ(scored.WinsShownOver(*scored.JoinedPlayers()[1]), "0/3");
    scored.Draw(10.0f);
    // A menu without a scoreboard shows no badges.
    Sideways(2);
    menu.Update(10.0f);
    ASSERT_FALSE(menu.JoinedPlayers().empty());
    for (const Player* robot : menu.JoinedPlayers())
    {
        EXPECT_EQ(menu.WinsShownOver(*robot), "");
    }
    scored.Shutdown();
}

TEST_F(MenuTest, TheFirstRobotToJoinAfterTheDataFolderWentIsWhole)
{
    std::filesystem::remove_all(folder.path / "Config");
    testing::internal::CaptureStdout();
    Sideways(0);
    menu.Update(10.0f);
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_EQ(menu.JoinedPlayers().size(), 1u);
    const Player& robot = *menu.JoinedPlayers()[0];
    EXPECT_EQ(robot.victoryName, "Green");
    EXPECT_GT(robot.animations.size(), 0u) << "a visible robot";
    EXPECT_GT(robot.core.maxSpeed, 0.0f) << "a robot that can move";
    EXPECT_EQ(said.rfind("Warning: Config/Players/Players.ini cannot be read any more", 0), 0u)
        << said;
}

TEST_F(MenuTest, MiceMovedInOneFrameJoinInMouseOrderWithTheLowestFreeNumbers)
{
    Sideways(2);
    Sideways(0);
    menu.Update(10.0f);
    ASSERT_EQ(menu.JoinedPlayers().size(), 2u);
    EXPECT_EQ(RobotOf(0)->playerNumber, 0);
    EXPECT_EQ(RobotOf(2)->playerNumber, 1);
    EXPECT_EQ(menu.JoinedPlayers()[0], RobotOf(0));

    Sideways(5);
    menu.Update(10.0f);
    EXPECT_EQ(RobotOf(5)->playerNumber, 2);
    // Player 1 leaves with its mouse; the next to join takes its number.
    kit->Queue(MouseEventKind::Disconnect, 2);
    menu.Update(10.0f);
    EXPECT_EQ(RobotOf(2), nullptr);
    EXPECT_EQ(menu.JoinedPlayers().size(), 2u);
    Sideways(7);
    menu.Update(10.0f);
    EXPECT_EQ(RobotOf(7)->playerNumber, 1);
}

TEST_F(MenuTest, SpawnPlacesFollowTheMouseNumberWithTheWholeRobotInsideTheFence)
{
    struct Case
    {
        int mouse;
        float x;
    };
    for (const Case& c : {Case{3, 780.0f}, Case{0, 480.0f}, Case{10, 1480.0f}, Case{12, 1564.0f}})
    {
        Sideways(c.mouse);
        menu.Update(10.0f);
        ASSERT_NE(RobotOf(c.mouse), nullptr) << c.mouse;
        EXPECT_EQ(RobotOf(c.mouse)->position, sf::Vector2f(c.x, 724.0f)) << c.mouse;
    }
    for (Player* robot : menu.JoinedPlayers())
    {
        const sf::Vector2f at = robot->position;
        EXPECT_GE(at.x - StartMeny::SpawnInset, StartMeny::FenceLeft) << at.x;
        EXPECT_LE(at.x + StartMeny::SpawnInset, StartMeny::FenceRight) << at.x;
        EXPECT_GE(at.y - StartMeny::SpawnInset, StartMeny::FenceTop) << at.y;
        EXPECT_LE(at.y + StartMeny::SpawnInset, StartMeny::FenceBottom) << at.y;
    }
}

TEST_F(MenuTest, AnIdleRobotStaysOutUntilItsMouseMovesSidewaysAgain)
{
    Sideways(1);
    menu.Update(10.0f);
    Player* robot = RobotOf(1);
    ASSERT_NE(robot, nullptr);
    // Its player's last motion was sideways, long ago: that brings no robot back.
    robot->core.inactive = true;
    menu.Update(10.0f);
    // Taken out, and destroyed by the entity update of the same frame: only the box is left.
    EXPECT_EQ(RobotOf(1), nullptr);
    EXPECT_EQ(menu.GetEntityManager()->GetEntities().size(), 1u);
    for (int frame = 0; frame < 600; ++frame)
    {
        menu.Update(10.0f);
        ASSERT_EQ(RobotOf(1), nullptr) << "back after " << frame + 1 << " idle frames";
    }
    kit->Queue(MouseEventKind::RelativeMotion, 1, 1, 4);
    menu.Update(10.0f);
    EXPECT_EQ(RobotOf(1), nullptr) << "upwards is no way in";
    Sideways(1);
    menu.Update(10.0f);
    ASSERT_NE(RobotOf(1), nullptr);
    EXPECT_EQ(menu.JoinedPlayers().size(), 1u);
    EXPECT_EQ(RobotOf(1)->position, StartMeny::SpawnPoint(1));
}

TEST_F(MenuTest, AMousePluggedInWhileTheMenuShowsJoinsLikeTheOthers)
{
    testing::internal::CaptureStdout();
    const int plugged = kit->Plug("Friend's mouse");
    menu.Update(10.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Connected: 13: Friend's mouse\n");
    EXPECT_TRUE(menu.JoinedPlayers().empty()) << "arriving is not joining";

    // Its first sideways push, even in the frame it arrives in, brings its robot.
    const int second = kit->Plug("Second friend's mouse");
    Sideways(second);
    Sideways(plugged);
    testing::internal::CaptureStdout();
    menu.Update(10.0f);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(RobotOf(13), nullptr);
    ASSERT_NE(RobotOf(14), nullptr);
    EXPECT_EQ(RobotOf(13)->playerNumber, 0);
    EXPECT_EQ(RobotOf(14)->playerNumber, 1);

    kit->Queue(MouseEventKind::Disconnect, plugged);
    menu.Update(10.0f);
    EXPECT_EQ(RobotOf(13), nullptr);
    EXPECT_NE(RobotOf(14), nullptr);
}

TEST_F(MenuTest, AFreshMenuWaitsForMotionMadeAfterItBegan)
{
    // The match's last poll brought a sideways motion, before the fresh menu began.
    StartMeny fresh;
    Sideways(0);
    input.Update();
    fresh.Initialize(&manager, &window, &content, &input);
    fresh.Update(10.0f);
    EXPECT_TRUE(fresh.JoinedPlayers().empty());
    Sideways(0);
    fresh.Update(10.0f);
    EXPECT_EQ(fresh.JoinedPlayers().size(), 1u);
}

TEST_F(MenuTest, EffectsOfRobotsRestingAgainstEachOtherRunOutAndGo)
{
    Sideways(0);
    Sideways(1);
    menu.Update(10.0f);
    ASSERT_EQ(menu.JoinedPlayers().size(), 2u);
    // Pushed into the yard's top left corner, against each other: a bounce, with its two
    // effects, in every frame.
    RobotOf(0)->position = {250.0f, 250.0f};
    RobotOf(1)->position = {330.0f, 300.0f};
    std::size_t most = 0;
    for (int frame = 0; frame < 100; ++frame)
    {
        menu.Update(10.0f);
        most = std::max(most, menu.GetGuiManager()->size());
    }
    EXPECT_EQ(RobotOf(0)->position, sf::Vector2f(300.0f, 300.0f));
    EXPECT_GT(menu.GetGuiManager()->size(), 0u) << "they still touch";
    // The effect's two frames of 10 ms: each lasts a few frames, so a few frames' worth.
    EXPECT_LE(most, 8u);
}

// Puts the robot of `mouse` on the start box; the box sees it in the next entity update.
class CountdownTest : public MenuTest
{
protected:
    CountdownTest() : MenuTest(1)
    {
        Sideways(0);
        menu.Update(10.0f);
        robot = RobotOf(0);
        OnTheBox();
        // The robot's mask moves in its own update; the box, first in the list, sees it
        // in the entity update after that.
        menu.Update(10.0f);
    }
    void OnTheBox() { robot->position = {1000.0f, 430.0f}; }
    void OffTheBox() { robot->position = {400.0f, 700.0f}; }
    std::string Digit() const { return menu.GetCountdownText()->text.getString(); }

    Player* robot = nullptr;
};

TEST_F(CountdownTest, RunsWhileARobotStandsOnTheBoxAndRestartsAfterOneFrameWithout)
{
    menu.Update(10.0f); // the contact is seen by this frame's entity update
    EXPECT_EQ(menu.Countdown(), 3000);
    EXPECT_EQ(menu.GetStartBox()->ContactCount(), 1);
    for (int frame = 0; frame < 59; ++frame)
    {
        menu.Update(50.0f);
    }
    EXPECT_EQ(menu.Countdown(), 50);
    // Off the box: the box misses it two updates later, the countdown one after that.
    OffTheBox();
    menu.Update(10.0f);
    menu.Update(10.0f);
    EXPECT_EQ(menu.Countdown(), 30);
    menu.Update(10.0f);
    EXPECT_EQ(menu.Countdown(), 3000);
    EXPECT_FALSE(manager.HasPendingState());
    OnTheBox();
    for (int frame = 0; frame < 3; ++frame)
    {
        menu.Update(10.0f);
    }
    EXPECT_EQ(menu.Countdown(), 2990);
}

TEST_F(CountdownTest, TheDigitShowsTheSecondsStarted)
{
    menu.Update(10.0f);
    struct Step
    {
        float frame;
        int left;
        const char* digit;
    };
    for (const Step& s : {Step{1.0f, 2999, "3"}, Step{999.0f, 2000, "3"}, Step{1.0f, 1999, "2"},
                          Step{999.0f, 1000, "2"}, Step{1.0f, 999, "1"}})
    {
        menu.Update(s.frame);
        EXPECT_EQ(menu.Countdown(), s.left);
        EXPECT_EQ(Digit(), s.digit) << s.left;
    }
}

TEST_F(CountdownTest, TheDigitStandsBigAndOutlinedInTheYardBesideTheStartBox)
{
    menu.Update(10.0f);
    for (const float frame : {1.0f, 1000.0f, 1000.0f})
    {
        menu.Update(frame);
        ASSERT_GT(menu.GetStartBox()->ContactCount(), 0);
        menu.Draw(frame);
        const sf::Text& digit = menu.GetCountdownText()->text;
        SCOPED_TRACE(std::string(digit.getString()));
        const sf::FloatRect shape = digit.getGlobalBounds();
        EXPECT_GE(shape.height, 80.0f) << "as tall as a robot and a half";
        EXPECT_GE(shape.left, StartMeny::FenceLeft);
        EXPECT_LE(shape.left + shape.width, StartMeny::FenceRight);
        EXPECT_GE(shape.top, StartMeny::FenceTop);
        EXPECT_LE(shape.top + shape.height, StartMeny::FenceBottom);
        // Right beside the box, not over the robots standing on it.
        const sf::Vector2f box = menu.GetStartBox()->position;
        EXPECT_GE(shape.left, box.x + 80.0f);
        EXPECT_LE(shape.left, box.x + 160.0f);
        EXPECT_NEAR(shape.top + shape.height * 0.5f, box.y, 1.0f);
        // Outlined as the match's texts are.
        EXPECT_GT(digit.getOutlineThickness(), 0.0f);
        EXPECT_EQ(digit.getOutlineColor(), ReadableText::OutlineFor(digit.getFillColor()));
        EXPECT_EQ(digit.getFillColor(), sf::Color(0, 200, 0, 255));
    }
}

TEST_F(CountdownTest, TheLastStepRequestsTheMatchOnce)
{
    menu.Update(10.0f);
    menu.Update(2996.0f);
    ASSERT_EQ(menu.Countdown(), 4);
    EXPECT_FALSE(manager.HasPendingState());
    menu.Update(9.0f);
    EXPECT_EQ(menu.Countdown(), 0);
    EXPECT_EQ(Digit(), "1");
    EXPECT_TRUE(manager.HasPendingState());
}

TEST_F(CountdownTest, AnUnpluggedMouseTakesItsRobotOffTheBox)
{
    menu.Update(10.0f);
    menu.Update(10.0f);
    ASSERT_EQ(menu.Countdown(), 2990);
    kit->Queue(MouseEventKind::Disconnect, 0);
    menu.Update(10.0f);
    EXPECT_TRUE(menu.JoinedPlayers().empty());
    menu.Update(10.0f);
    EXPECT_EQ(menu.Countdown(), 3000);
}

TEST_F(MenuTest, WithoutItsPicturesTheMenuStillRunsAndNeverCounts)
{
    StartMeny bare;
    content.Unload();
    bare.Initialize(&manager, &window, &content, &input);
    Sideways(0);
    bare.Update(10.0f);
    ASSERT_EQ(bare.JoinedPlayers().size(), 1u);
    bare.JoinedPlayers()[0]->position = {1000.0f, 430.0f};
    for (int frame = 0; frame < 400; ++frame)
    {
        bare.Update(10.0f);
        bare.Draw(10.0f);
    }
    EXPECT_EQ(bare.Countdown(), 3000);
    EXPECT_FALSE(manager.HasPendingState());
}
} // namespace

namespace
{
// The menu's pictures leave the graphics card after its last frame, before the match makes its
// own, or at the latest when the menu ends; they are there again, the same, whenever the menu
// shows. The yard, once scaled to the window, is not needed on the card at all.
TEST_F(MenuTest, ItsPicturesLeaveTheCardWithTheMenuAndComeBackWithIt)
{
    sf::Image sky;
    sky.create(6, 4, sf::Color(17, 18, 33));
    sky.setPixel(5, 3, sf::Color(90, 200, 255));
    ASSERT_TRUE(sky.saveToFile((folder.path / "Content/sky.png").string()));
    WritePng(folder.path / "Content/fence.png", 6, 4, sf::Color(90, 200, 255, 128));
    testing::internal::CaptureStdout();
    content.LoadImage("MenuBackground", "Content/sky.png");
    content.LoadImage("MenuForeground", "Content/fence.png");
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> pictures = {"MenuBackground", "MenuForeground", "startbutton"};
    const std::vector<std::string> withoutTheYard = {"MenuForeground", "startbutton"};
    const auto onTheCard = [&]
    {
        std::vector<std::string> shown;
        for (const std::string& alias : pictures)
        {
            if (content.GetImage(alias)->HasTexture())
            {
                shown.push_back(alias);
            }
        }
        return shown;
    };

    for (int visit = 0; visit < 2; ++visit)
    {
        SCOPED_TRACE("visit " + std::to_string(visit));
        StartMeny again;
        again.Initialize(&manager, &window, &content, &input);
        // The yard is on the card only while its copy of the window's size is made, before
        // the posts go there.
        EXPECT_EQ(onTheCard(), withoutTheYard);
        again.Draw(10.0f);
        EXPECT_EQ(onTheCard(), withoutTheYard) << "the menu goes on";
        const sf::Image shown = content.GetImage("MenuBackground")->Texture().copyToImage();
        EXPECT_EQ(shown.getSize(), sky.getSize());
        EXPECT_EQ(shown.getPixel(5, 3), sky.getPixel(5, 3));
        EXPECT_EQ(shown.getPixel(0, 0), sky.getPixel(0, 0));
        if (visit == 1)
        {
            // The menu's last frame, drawn once the next state is asked for.
            manager.RequestState(std::make_unique<TestArena>());
            again.Draw(10.0f);
            EXPECT_EQ(onTheCard(), std::vector<std::string>{});
        }
        again.Shutdown();
        EXPECT_EQ(onTheCard(), std::vector<std::string>{});
    }
}
} // namespace

// Three controllers play, the menu comes again, and they join in another order with a
// newcomer among them: with KeepColours each gets its last number back while it is free.
TEST_F(MenuTest, WithKeepColoursAControllerGetsItsLastNumberBackWhenItIsFree)
{
    struct Case
    {
        bool keep;
        std::vector<int> numbers; // of mice 7, 5, 9 (new) and 3, joining in that order
    };
    const Case cases[] = {{false, {0, 1, 2, 3}}, {true, {2, 1, 0, 3}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keep ? "KeepColours = 1" : "KeepColours = 0");
        Scoreboard scores(0, c.keep);
        {
            StartMeny evening(nullptr, nullptr, &scores);
            evening.Initialize(&manager, &window, &content, &input);
            for (const int hand : {3, 5, 7})
            {
                Sideways(hand);
                evening.Update(10.0f);
            }
            ASSERT_EQ(evening.JoinedPlayers().size(), 3u);
            EXPECT_EQ(evening.JoinedPlayers()[2]->playerNumber, 2);
            evening.Shutdown();
        }
        StartMeny again(nullptr, nullptr, &scores);
        again.Initialize(&manager, &window, &content, &input);
        std::vector<int> numbers;
        for (const int hand : {7, 5, 9, 3})
        {
            Sideways(hand);
            again.Update(10.0f);
            ASSERT_FALSE(again.JoinedPlayers().empty());
            numbers.push_back(again.JoinedPlayers().back()->playerNumber);
        }
        EXPECT_EQ(numbers, c.numbers);
        again.Shutdown();
    }
}

TEST_F(MenuTest, AJoiningRobotsPlayerAndAControllerComingOrGoingAreNamedOnScreen)
{
    Sideways(2);
    menu.Update(10.0f);
    testing::internal::CaptureStdout();
    const int plugged = kit->Plug("Friend's mouse");
    menu.Update(10.0f);
    kit->Queue(MouseEventKind::Disconnect, plugged);
    menu.Update(10.0f);
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> shown = menu.NoticesShown();
    const auto has = [&shown](const std::string& words)
    { return std::find(shown.begin(), shown.end(), words) != shown.end(); };
    EXPECT_TRUE(has("Player 1"));
    EXPECT_TRUE(has("Connected: Friend's mouse"));
    EXPECT_TRUE(has("Disconnected: Friend's mouse"));
    // A moment later they have gone.
    for (int frame = 0; frame < 1000 && !menu.NoticesShown().empty(); ++frame)
    {
        menu.Update(10.0f);
    }
    EXPECT_TRUE(menu.NoticesShown().empty());
}

// How to play is said once a run of the game: whoever joins a later menu is not told again.
TEST_F(MenuTest, HowToPlayIsShownOnceARun)
{
    const auto howToPlay = [](const StartMeny& shown)
    {
        const std::vector<std::string> words = shown.NoticesShown();
        return std::count_if(
            words.begin(), words.end(),
            [](const std::string& notice)
            { return notice.find("Charge: hold the right button") != std::string::npos; });
    };
    Sideways(0);
    menu.Update(10.0f);
    EXPECT_LE(howToPlay(menu), 1);
    StartMeny later;
    later.Initialize(&manager, &window, &content, &input);
    Sideways(1);
    later.Update(10.0f);
    ASSERT_EQ(later.JoinedPlayers().size(), 1u);
    EXPECT_EQ(howToPlay(later), 0);
    later.Shutdown();
}

namespace
{
// A yard with the sign of three arenas, and one mouse that steers its robot about.
class ArenaSignTest : public RobotWorld
{
protected:
    ArenaSignTest() : RobotWorld(2), arenas(ThreeArenas())
    {
        testing::internal::CaptureStdout();
        content.LoadFont("ausprobe", SystemFont());
        testing::internal::GetCapturedStdout();
        input.Init();
        menu.Initialize(&manager, &window, &content, &input);
    }

    static IniFile ThreeArenas()
    {
        IniFile file;
        file.ReadText("[Level1]\nName = Foundry\n[Level2]\nName = Isles\n[Level3]\nName = Halo\n");
        return file;
    }

    // Rolls the mouse's robot towards `target` with the mouse alone, until its middle is on
    // the sign (`onSign`) or off it, at most `frames` frames.
    bool RollTowards(sf::Vector2f target, bool onSign, int frames = 1500)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            Player* robot = menu.JoinedPlayers().empty() ? nullptr : menu.JoinedPlayers()[0];
            if (robot && ArenaSign::Covers(robot->position) == onSign)
            {
                return true;
            }
            if (robot)
            {
                // A push towards the target, less the robot's own speed, so it arrives.
                const sf::Vector2f way = target - robot->position;
                const auto counts = [](float along)
                { return static_cast<int>(std::clamp(along / 40.0f, -3.0f, 3.0f)); };
                kit->Queue(MouseEventKind::RelativeMotion, 0, 0, counts(way.x));
                kit->Queue(MouseEventKind::RelativeMotion, 0, 1, counts(way.y));
            }
            menu.Update(10.0f);
        }
        return false;
    }

    void Rest(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            menu.Update(10.0f);
        }
    }

    std::string Caption() const { return menu.GetArenaSign()->Caption().getString(); }

    ArenaChoice arenas;
    StartMeny menu{nullptr, nullptr, nullptr, &arenas};
};
} // namespace

TEST_F(ArenaSignTest, ARobotRollingOntoTheSignChoosesTheNextArenaOncePerVisit)
{
    ASSERT_NE(menu.GetArenaSign(), nullptr);
    EXPECT_EQ(Caption(), "Arena: Foundry");
    kit->Queue(MouseEventKind::RelativeMotion, 0, 0, 5);
    menu.Update(10.0f);
    ASSERT_EQ(menu.JoinedPlayers().size(), 1u);
    ASSERT_FALSE(ArenaSign::Covers(menu.JoinedPlayers()[0]->position)) << "joins off the sign";

    const sf::Vector2f sign(ArenaSign::Left + ArenaSign::Width / 2,
                            ArenaSign::Top + ArenaSign::Height / 2);
    const sf::Vector2f elsewhere(1000.0f, 700.0f);
    const char* const shown[] = {"Arena: Isles", "Arena: Halo", "Arena: Foundry"};
    const char* const sections[] = {"Level2", "Level3", "Level1"};
    for (int visit = 0; visit < 3; ++visit)
    {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(RollTowards(sign, true));
        menu.Update(10.0f);
        EXPECT_EQ(arenas.Next().section, sections[visit]);
        EXPECT_EQ(Caption(), shown[visit]);
        // Staying on it, or rolling about on it, changes nothing more.
        Rest(30);
        EXPECT_EQ(arenas.Next().section, sections[visit]);
        ASSERT_TRUE(RollTowards(elsewhere, false));
        Rest(30);
        EXPECT_EQ(arenas.Next().section, sections[visit]);
    }
}

TEST_F(ArenaSignTest, TheKeyAChoosesTheNextArenaToo)
{
    sf::Event press{};
    press.type = sf::Event::KeyPressed;
    press.key.code = sf::Keyboard::A;
    menu.HandleEvent(press);
    EXPECT_EQ(arenas.Next().section, "Level2");
    EXPECT_EQ(Caption(), "Arena: Isles");
}
