// The match rules driven update by update, with robots of the small test arena falling
// into the death zone the rules make.
#include "match/Commentator.h"
#include "players/RobotWorld.h"
#include "support/WindowPixels.h"
#include "world/DeathZone.h"
#include "world/EntityManager.h"

#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

namespace
{
// Whether the middle of a text's words stands at x 960 and its line starts at y 450.
void ExpectCentred(const sf::Text& text)
{
    // The global bounds include the origin and the scale, so this is the middle of the words as
    // drawn. Without a font the width is 0 and the left edge itself has to be at 960.
    const sf::FloatRect words = text.getGlobalBounds();
    EXPECT_NEAR(words.left + words.width * 0.5f, 960.0f, 0.01f);
    // The origin is in unscaled units, so it is scaled before it is taken off. With an origin y of
    // 40 and a scale of 0.5, for instance, the position would have to be 470 for the line to start
    // at 450.
    EXPECT_EQ(text.getPosition().y - text.getOrigin().y * text.getScale().y, 450.0f);
}

// How far apart two colours are in lightness, from 1 (alike) to 21 (black and white), as
// measured for text on a background.
float Contrast(sf::Color a, sf::Color b)
{
    // Weights the three channels by how bright they look. The 0.05 added at the end keeps the
    // ratio finite for black: white against black gives 1.05 / 0.05, which is 21.
    const auto luminance = [](sf::Color c)
    {
        const auto linear = [](sf::Uint8 channel)
        {
            // Stored channel values are not proportional to light, so they are converted before
            // being weighted, with a straight piece near black and a power curve above it.
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b) + 0.05;
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter one is always divided by the darker one, so the order of the arguments makes no
    // difference.
    return static_cast<float>(std::max(la, lb) / std::min(la, lb));
}

// Rules that post an event of their own while answering the match's start.
class EchoingRules : public GamePlay
{
public:
    using GamePlay::GamePlay;
    // The types of the events handled so far, in the order in which they were answered.
    std::vector<EventType> answered;

protected:
    void HandleEvent(const EventMessage& message) override
    {
        // Noted before the event is passed on, so the list shows the order of handling even though
        // answering may post further events.
        answered.push_back(message.type);
        if (message.type == EventType::GameStarted)
        {
            // Posted in the middle of handling, while the queue is being worked through. Only
            // GameStarted does this, so the echo cannot set off another echo.
            PostEvent(EventMessage(EventType::Inactivity));
        }
        GamePlay::HandleEvent(message);
    }
};

// Starts matches in the test arena and drives them by hand. The helpers follow the course of a
// match: StartMatch, EnterRobots where the start event matters, RunCountdown, then Frame or Update
// until the rules decide. Time passes only through the milliseconds handed to Update, so the
// results do not depend on the speed of the machine.
class GamePlayTest : public RobotWorld
{
protected:
    GamePlayTest()
    {
        // Two seconds of voice: still playing when the next line is asked for.
        WriteWav(folder.path / "Content/voice.wav", 88200);
        testing::internal::CaptureStdout();
        content.LoadSound("voice", "Content/voice.wav");
        testing::internal::GetCapturedStdout();
        // One recording serves the three moments, each open to anyone, so Spoke has to go by the
        // clip's event name and not by its sound.
        folder.Write("Config/CommentatorSounds.ini", "[GameStarted]\nvoice = -1\n"
                                                     "[Inactivity]\nvoice = -1\n"
                                                     "[PlayerTakesDamage]\nvoice = -1\n");
    }

    // The rules as the play state sets them up, with the countdown just started.
    GamePlay& StartMatch(std::initializer_list<Player*> robots,
                         sf::Vector2f fieldMiddle = {960.0f, 540.0f},
                         const std::string& arenaSection = "Level1")
    {
        // The arena holds the rules, and the next call puts new ones in their place, so the
        // reference returned must not be used after that.
        arena.SetRules(std::make_unique<GamePlay>(*arena.GetScene()));
        GamePlay& rules = *arena.matchRules;
        // The middle and the section have to be set before Init, which lays the death zone at this
        // middle and takes the field's size from this section.
        rules.fieldMiddle = fieldMiddle;
        rules.arenaSection = arenaSection;
        for (Player* robot : robots)
        {
            rules.AddPlayer(robot);
        }
        rules.Init();
        return rules;
    }

    // The play state's start event: it has put the robots in play.
    static void EnterRobots(GamePlay& rules)
    {
        rules.PostEvent(EventMessage(EventType::GameStarted));
    }

    // Runs the countdown out in whole seconds; nobody wins while it runs.
    static void RunCountdown(GamePlay& rules)
    {
        // Six updates are enough: five take 5000 ms to zero and the sixth ends the countdown. The
        // limit of ten keeps a countdown that never ends from hanging the test.
        for (int second = 0; second < 10 && rules.countdownRunning; ++second)
        {
            rules.Update(1000.0f);
            EXPECT_FALSE(rules.won) << "during the countdown";
        }
        // A failed ASSERT leaves only this helper, not the test that called it, which goes on with
        // its next line.
        ASSERT_FALSE(rules.countdownRunning);
    }

    // One frame of play: the robots move first, then the rules look at them.
    static void Frame(GamePlay& rules, std::initializer_list<Player*> robots)
    {
        for (Player* robot : robots)
        {
            // The order matters to the tests on explosions: a robot that finishes exploding in
            // this step is already seen as out by the rules in the same frame.
            robot->Update(10.0f);
        }
        rules.Update(10.0f);
    }

    // The death zone the latest Init made.
    DeathZone* Zone() const
    {
        DeathZone* zone = nullptr;
        // Does not stop at the first zone, since those of earlier matches may still be in the
        // arena. The last one in the list is returned, or null if there is none.
        for (Entity* entity : arena.GetEntityManager()->GetEntities())
        {
            if (auto* found = dynamic_cast<DeathZone*>(entity))
            {
                zone = found;
            }
        }
        return zone;
    }

    // Whether the latest update asked the commentator for a line of `eventName`.
    static bool Spoke(const GamePlay& rules, const std::string& eventName)
    {
        // There may be no current clip, so the pointer is tested before its name is read. A clip
        // that has stopped playing does not count.
        const CommentatorClip* clip = rules.GetCommentator()->CurrentClip();
        return clip && clip->eventName == eventName &&
               rules.GetCommentator()->Voice().getStatus() == sf::Sound::Playing;
    }

    // Needed before a second check with Spoke: the recording outlasts short updates, so an earlier
    // line would still be playing and pass for a new one.
    static void Silence(const GamePlay& rules) { rules.GetCommentator()->Hush(); }
};

TEST_F(GamePlayTest, TextsUseTheStateFontWithOrWithoutItAndTheVictoryTextIsCentredOnItsWords)
{
    // The font stays in the content once it is loaded, so the round without it has to come first.
    for (const bool withFont : {false, true})
    {
        SCOPED_TRACE(withFont ? "with the font" : "without the font");
        if (withFont)
        {
            testing::internal::CaptureStdout();
            content.LoadFont("tempFont", SystemFont());
            testing::internal::GetCapturedStdout();
        }
        // AddPlayer is given a plain pointer, so the robot is made before the rules and outlives
        // them.
        auto robot = Robot(0);
        robot->victoryName = "Purple";
        GamePlay rules(*arena.GetScene());
        rules.AddPlayer(robot.get());
        for (const sf::Text* text : {&rules.countdownText, &rules.victoryText})
        {
            EXPECT_EQ(text->getFont(), content.GetFont("tempFont"));
            EXPECT_EQ(text->getCharacterSize(), 80u);
            EXPECT_EQ(text->getFillColor(), sf::Color(0, 0, 230, 255));
        }
        EXPECT_EQ(rules.victoryText.getString(), "Player is victorious");

        rules.Init();
        // The text shows the whole seconds left plus one: 5000 / 1000 + 1 is 6.
        EXPECT_EQ(rules.countdownText.getString(), "6");
        EXPECT_EQ(rules.countdownText.getPosition(), sf::Vector2f(960.0f, 630.0f));
        // Measured before anyone has won, to compare with the winner's text below. Without a font
        // no glyph has a size and the width is 0.
        const float width = rules.victoryText.getGlobalBounds().width;
        EXPECT_EQ(width > 0.0f, withFont);
        ExpectCentred(rules.victoryText);

        RunCountdown(rules);
        rules.Update(10.0f);
        ASSERT_TRUE(rules.won);
        EXPECT_EQ(rules.victoryText.getString(), "Player Purple victorious");
        // The victory text is measured again only after it has been drawn with its new words.
        rules.Draw(10.0f);
        // The winner's name makes the text wider than before, but only with a font; without one
        // both widths are 0 and the comparison is false.
        EXPECT_EQ(rules.victoryText.getGlobalBounds().width > width, withFont);
        ExpectCentred(rules.victoryText);
    }
}

TEST_F(GamePlayTest, TheVictoryTextFitsTheScreenWhateverTheWinnersName)
{
    testing::internal::CaptureStdout();
    content.LoadFont("tempFont", SystemFont());
    testing::internal::GetCapturedStdout();
    struct Case
    {
        const char* name;
        bool shrunk;
    };
    // A short name and an empty one must leave the text at full size. Only the long one is too
    // wide for the screen.
    const Case cases[] = {
        {"Yellow", false},
        {"", false},
        {"Tinkerbot the Unbeatable, Terror of the Yard and Roller of Many Balls", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto robot = Robot(0);
        robot->victoryName = c.name;
        GamePlay& rules = StartMatch({robot.get()});
        RunCountdown(rules);
        rules.Update(10.0f);
        ASSERT_TRUE(rules.won);
        rules.Draw(10.0f);
        // The character size stays at 80 even for the long name, so the text is made to fit by its
        // scale alone.
        EXPECT_EQ(rules.victoryText.getCharacterSize(), 80u);
        EXPECT_EQ(rules.victoryText.getScale().x < 1.0f, c.shrunk);
        // Both directions shrink alike, or the letters would be squashed.
        EXPECT_EQ(rules.victoryText.getScale().x, rules.victoryText.getScale().y);
        // About 1800 wide round a middle of 960 means from 60 to 1860. The half pixel allows for
        // rounding in the scaled width.
        EXPECT_LE(rules.victoryText.getGlobalBounds().width, 1800.5f);
        ExpectCentred(rules.victoryText);
    }
}

// The texts drawn over floors of every kind: the arena's light floor, the dark beyond
// it, the menu's floor, and robots of each colour under them. On each, whatever colour
// the text is, at least an eighth of its pixels stand clearly apart (3:1) from the floor:
// as much as a ring round every glyph.
TEST_F(GamePlayTest, TheCountdownAndTheVictoryTextStandOutOnEveryFloor)
{
    testing::internal::CaptureStdout();
    content.LoadFont("tempFont", SystemFont());
    testing::internal::GetCapturedStdout();
    // The part of the screen where both texts stand, at full size.
    sf::RenderWindow shown(sf::VideoMode(1200, 330), "Tinkerfell", sf::Style::None);
    // The view is as large as the window, 1200 by 330, so one unit of the game is one pixel and
    // the text is not resampled. It covers x 360 to 1560 and y 400 to 730, which takes in the
    // victory text at y 450 and the countdown at 630.
    shown.setView(sf::View(sf::FloatRect(360.0f, 400.0f, 1200.0f, 330.0f)));
    // A second arena with the same content, tied to this window so that the rules made for it draw
    // here.
    TestArena screen;
    screen.Initialize(&manager, &shown, &content, &input);

    struct Floor
    {
        const char* name;
        sf::Color colour;
    };
    const Floor floors[] = {
        {"arena floor", sf::Color(165, 171, 179)}, {"beyond the arena", sf::Color(12, 8, 20)},
        {"menu floor", sf::Color(44, 52, 72)},     {"grey", sf::Color(128, 128, 128)},
        {"green robot", sf::Color(52, 175, 3)},    {"blue robot", sf::Color(0, 90, 220)},
        {"yellow robot", sf::Color(222, 197, 17)}, {"purple robot", sf::Color(170, 30, 210)},
        {"white", sf::Color(245, 245, 245)},       {"black", sf::Color(0, 0, 0)},
    };
    // The countdown, then the victory text in each of its colours.
    const char* const winners[] = {nullptr, "Green", "Blue", "Yellow", "Purple", "Silver"};
    // The null entry stands for the countdown: it is not run out, so Draw still shows the number.
    // Silver is a name without a colour of its own and brings in the black text.
    for (const char* winner : winners)
    {
        SCOPED_TRACE(winner ? winner : "countdown");
        auto robot = Robot(0);
        // A std::string must not be given a null pointer, so the countdown's robot gets an empty
        // name.
        robot->victoryName = winner ? winner : "";
        screen.SetRules(std::make_unique<GamePlay>(*screen.GetScene()));
        GamePlay& rules = *screen.matchRules;
        rules.AddPlayer(robot.get());
        rules.Init();
        if (winner)
        {
            RunCountdown(rules);
            rules.Update(10.0f);
            ASSERT_TRUE(rules.won);
        }
        for (const Floor& floor : floors)
        {
            SCOPED_TRACE(floor.name);
            // The whole window gets the floor's colour, so a pixel that differs afterwards belongs
            // to the text.
            shown.clear(floor.colour);
            rules.Draw(10.0f);
            const sf::Image picture = Shown(shown);
            int changed = 0;
            int standingOut = 0;
            for (unsigned y = 0; y < picture.getSize().y; ++y)
            {
                for (unsigned x = 0; x < picture.getSize().x; ++x)
                {
                    const sf::Color pixel = picture.getPixel(x, y);
                    // Each comparison adds 0 or 1. This one counts the pixels the text touched at
                    // all, its soft edges included.
                    changed += pixel != floor.colour;
                    // A pixel of bare floor has a contrast of 1 with itself and never counts here.
                    standingOut += Contrast(pixel, floor.colour) >= 3.0f;
                }
            }
            // Without this a text that was not drawn would pass, as 0 * 8 >= 0 holds.
            ASSERT_GT(changed, 500) << "the text is drawn";
            // Multiplied instead of divided, so nothing is lost to whole numbers: with 4000 pixels
            // changed, 500 have to stand out.
            EXPECT_GE(standingOut * 8, changed)
                << standingOut << " of " << changed << " pixels stand out";
        }
    }
}

TEST_F(GamePlayTest, ALoneRobotWinsInTheFirstUpdateAfterTheCountdownInItsColour)
{
    struct Case
    {
        const char* name;
        sf::Color colour;
    };
    // The name alone decides the colour, and it has to match exactly: green with a small letter
    // gets black, just as the unknown Orange does.
    const Case cases[] = {
        {"Green", sf::Color(72, 241, 4, 255)},    {"Blue", sf::Color(0, 102, 236, 255)},
        {"Yellow", sf::Color(222, 197, 17, 255)}, {"Purple", sf::Color(192, 23, 229, 255)},
        {"green", sf::Color(0, 0, 0, 255)},       {"Orange", sf::Color(0, 0, 0, 255)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto robot = Robot(0);
        robot->victoryName = c.name;
        GamePlay& rules = StartMatch({robot.get()});
        RunCountdown(rules);
        // The update that ended the countdown did not decide the match, as RunCountdown checks.
        // This is the first one that may.
        rules.Update(10.0f);
        EXPECT_TRUE(rules.won);
        EXPECT_FALSE(rules.draw);
        EXPECT_EQ(rules.victoryText.getString(), "Player " + std::string(c.name) + " victorious");
        EXPECT_EQ(rules.victoryText.getFillColor(), c.colour);
    }
}

TEST_F(GamePlayTest, TheSurvivorWinsOnlyOnceTheLosersExplosionHasFinished)
{
    auto survivor = Robot(0);
    auto loser = Robot(2);
    GamePlay& rules = StartMatch({survivor.get(), loser.get()});
    RunCountdown(rules);
    // Touching the zone takes the energy at once, but the explosion starts only when the robot is
    // next updated, in the frame below.
    loser->OnCollision(Zone());
    ASSERT_EQ(loser->energy, 0.0f);

    Frame(rules, {survivor.get(), loser.get()});
    EXPECT_EQ(loser->core.playerState, PlayerState::Exploding);
    // Begins at 1 for the frame just run.
    int frames = 1;
    // NoCollide marks the end of the explosion, and until then the loser still counts as in play.
    // The limit of 50 frames, half a second, ends the loop if the flag never comes.
    for (; !loser->Has(EntityFlags::NoCollide) && frames < 50; ++frames)
    {
        EXPECT_FALSE(rules.won) << "the loser is still exploding after " << frames << " frames";
        Frame(rules, {survivor.get(), loser.get()});
    }
    // Shows that the loop ran at least once, so the check inside it really looked at an exploding
    // robot.
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(rules.won);
    EXPECT_EQ(rules.victoryText.getString(), "Player Green victorious");
    EXPECT_EQ(rules.victoryText.getFillColor(), sf::Color(72, 241, 4, 255));
}

TEST_F(GamePlayTest, WhenBothFallTheLaterToFinishWinsAndTogetherNobodyDoes)
{
    struct Case
    {
        const char* name;
        int framesBetweenFalls;
        const char* text;
    };
    // One frame between the falls is enough to decide: the first explosion ends while the second
    // robot is still exploding, and that one wins. With no frame between them both end in the same
    // frame and nobody is left.
    const Case cases[] = {
        {"one after the other", 1, "Player Two victorious"},
        {"together", 0, "Nobody is victorious"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto first = Robot(0);
        auto second = Robot(2);
        GamePlay& rules = StartMatch({first.get(), second.get()});
        // The rules declare a draw only after the start event, so the second case could not end
        // without it.
        EnterRobots(rules);
        RunCountdown(rules);
        first->OnCollision(Zone());
        for (int frame = 0; frame < c.framesBetweenFalls; ++frame)
        {
            Frame(rules, {first.get(), second.get()});
        }
        second->OnCollision(Zone());
        // Stops at the deciding frame. In the first case the second robot is then caught in
        // mid-explosion, before its own NoCollide is set.
        for (int frame = 0; frame < 50 && !rules.won; ++frame)
        {
            Frame(rules, {first.get(), second.get()});
        }
        const bool draw = c.framesBetweenFalls == 0;
        EXPECT_TRUE(rules.won);
        EXPECT_EQ(rules.draw, draw);
        EXPECT_TRUE(first->Has(EntityFlags::NoCollide));
        EXPECT_EQ(second->Has(EntityFlags::NoCollide), draw) << "an exploding robot still counts";
        EXPECT_EQ(rules.victoryText.getString(), c.text);
        // A draw is written in black, and Two is not one of the names with a colour, so both cases
        // look alike.
        EXPECT_EQ(rules.victoryText.getFillColor(), sf::Color(0, 0, 0, 255)) << "both in black";
    }
}

TEST_F(GamePlayTest, AMatchWithoutRobotsEndsInADrawAfterTheCountdown)
{
    GamePlay& rules = StartMatch({});
    // With no robots nobody is ever in play, so the rules need the start event to tell an empty
    // match from one whose robots have yet to enter.
    EnterRobots(rules);
    RunCountdown(rules);
    rules.Update(10.0f);
    EXPECT_TRUE(rules.won);
    EXPECT_TRUE(rules.draw);
    EXPECT_EQ(rules.victoryText.getString(), "Nobody is victorious");
}

TEST_F(GamePlayTest, NobodyLosesWhileTheRobotsWaitOutALongStartDelay)
{
    struct Case
    {
        const char* name;
        int robots;
        bool draw; // once they have entered
    };
    // Once the robots have entered, the empty match is a draw, while two robots with energy left
    // leave it open. That is why one flag answers both for won and for draw at the end.
    for (const Case& c : {Case{"no robots", 0, true}, Case{"two robots", 2, false}})
    {
        SCOPED_TRACE(c.name);
        auto first = Robot(0);
        auto second = Robot(2);
        // Out of play until the play state's start delay is over, as it keeps them.
        first->Deactivate();
        second->Deactivate();
        GamePlay& rules = c.robots == 0 ? StartMatch({}) : StartMatch({first.get(), second.get()});
        RunCountdown(rules);
        // A full second of updates after the countdown, so that a match decided too early has time
        // to show.
        for (int frame = 0; frame < 100; ++frame)
        {
            rules.Update(10.0f);
        }
        EXPECT_FALSE(rules.won) << "before the robots entered";
        EXPECT_FALSE(rules.draw) << "before the robots entered";

        // The robots are put in play before the event is posted, in the order the play state
        // keeps. Otherwise the rules could look at a started match with nobody in it.
        first->Activate();
        second->Activate();
        EnterRobots(rules);
        rules.Update(10.0f); // answers the start; the countdown, already out, ends again
        rules.Update(10.0f);
        EXPECT_EQ(rules.won, c.draw);
        EXPECT_EQ(rules.draw, c.draw);
    }
}

TEST_F(GamePlayTest, TheCountdownShowsTheSecondsLeftAndEndsTheUpdateAfterReachingZero)
{
    GamePlay& rules = StartMatch({});
    EXPECT_EQ(rules.countdown, 5000);
    EXPECT_EQ(rules.countdownText.getString(), "6");
    struct Step
    {
        float dt;
        int countdown;
        const char* shown;
        bool running;
    };
    // Fractions of a millisecond are cut off: 5000 less 0.5 becomes 4999, and 4000 less 999.9
    // becomes 3000. The text is the whole seconds plus one, so 4000 still shows 5 and 3999 would
    // show 4. Zero shows 1 and is still running; only the following update ends the countdown.
    const Step steps[] = {
        {0.5f, 4999, "5", true}, {999.0f, 4000, "5", true},  {999.9f, 3000, "4", true},
        {1.0f, 2999, "3", true}, {1999.0f, 1000, "2", true}, {1.0f, 999, "1", true},
        {999.0f, 0, "1", true},  {10.0f, 0, "1", false},     {10.0f, 0, "1", false},
    };
    for (const Step& step : steps)
    {
        rules.Update(step.dt);
        EXPECT_EQ(rules.countdown, step.countdown) << "after " << step.dt;
        EXPECT_EQ(rules.countdownText.getString(), step.shown) << "at " << step.countdown;
        EXPECT_EQ(rules.countdownRunning, step.running) << "at " << step.countdown;
    }
}

TEST_F(GamePlayTest, TheStartEventAfterTheCountdownReachedZeroEndsItInTheSameUpdate)
{
    GamePlay& rules = StartMatch({});
    // More than the 5000 ms left: the countdown stops at 0 and does not go below it, and it is
    // still running after this update.
    rules.Update(6000.0f);
    ASSERT_EQ(rules.countdown, 0);
    ASSERT_TRUE(rules.countdownRunning);
    rules.PostEvent(EventMessage(EventType::GameStarted));
    rules.Update(10.0f);
    EXPECT_FALSE(rules.countdownRunning);
    EXPECT_TRUE(Spoke(rules, "GameStarted"));

    // The first start's line would still be playing ten milliseconds later, so the check below
    // would pass without a new one.
    Silence(rules);
    rules.PostEvent(EventMessage(EventType::GameStarted));
    rules.Update(10.0f);
    EXPECT_FALSE(rules.countdownRunning) << "a late start does not count down again";
    EXPECT_TRUE(Spoke(rules, "GameStarted"));
}

TEST_F(GamePlayTest, QuietSpellsOfMoreThanFifteenSecondsAreAnnouncedAndAnyEventRestartsThem)
{
    auto a = Robot(0);
    auto b = Robot(2);
    GamePlay& rules = StartMatch({a.get(), b.get()});
    // Whole seconds of quiet until the rules post the quiet spell.
    const auto secondsUntilQuietSpell = [&rules]
    {
        for (int second = 1; second <= 30; ++second)
        {
            // The limit has to be exceeded, not just reached: 15 updates make exactly 15000 ms and
            // post nothing, the sixteenth does.
            rules.Update(1000.0f);
            // An event posted during an update waits for the next, so it can be seen here before
            // it is handled.
            if (!rules.QueuedEvents().empty())
            {
                EXPECT_EQ(rules.QueuedEvents().size(), 1u);
                EXPECT_EQ(rules.QueuedEvents()[0].type, EventType::Inactivity);
                EXPECT_FALSE(rules.QueuedEvents()[0].senderNumber.has_value());
                EXPECT_EQ(rules.inactivityTime, 0);
                return second;
            }
        }
        // Nothing came within 30 seconds. No real answer is 0, so the comparison with 16 fails.
        return 0;
    };

    EXPECT_EQ(secondsUntilQuietSpell(), 16) << "counted through the countdown";
    // Handles the event just found, which empties the queue and starts the quiet time afresh. That
    // is why the next spell takes 16 seconds again and not 15.
    rules.Update(1000.0f);
    EXPECT_TRUE(Spoke(rules, "Inactivity"));
    EXPECT_EQ(secondsUntilQuietSpell(), 16);
    rules.Update(1000.0f);

    // Ten quiet seconds, too few for an announcement. Were they kept past the event below, the
    // next one would come long before the sixteenth second.
    for (int second = 0; second < 10; ++second)
    {
        rules.Update(1000.0f);
    }
    rules.PostEvent(EventMessage(EventType::GameWon));
    rules.Update(1000.0f);
    // The update that handles an event leaves the quiet time at 0, its own second not being
    // counted.
    EXPECT_EQ(rules.inactivityTime, 0);
    EXPECT_EQ(secondsUntilQuietSpell(), 16);
}

TEST_F(GamePlayTest, AfterAHitCommentTheNextWaitsFifteenSecondsOfPlayPastTheCountdown)
{
    auto hit = Robot(0);
    auto other = Robot(2);
    GamePlay& rules = StartMatch({hit.get(), other.get()});
    // A hit before every update of one second; which updates ask for a line.
    std::vector<int> asked;
    for (int update = 1; update <= 30; ++update)
    {
        // The recording may still be playing from the update before. Silenced first, the voice
        // tells only what this update asked for.
        Silence(rules);
        // The event is all that is posted, no robot loses energy by it, so the match is still open
        // after 30 of them.
        rules.PostEvent(EventMessage(EventType::PlayerTakesDamage, hit->playerNumber));
        rules.Update(1000.0f);
        if (Spoke(rules, "PlayerTakesDamage"))
        {
            asked.push_back(update);
        }
    }
    // The countdown takes six updates (five to reach zero, one to end); the pause then
    // ends in the sixteenth second after it, too late for that update's hit.
    const int countdownUpdates = 6;
    const int pauseUpdates = 16;
    // The first hit is commented on during the countdown. Updates 1 to 6 are the countdown and 7
    // to 22 the pause, so the next comment comes in update 23.
    EXPECT_EQ(asked, (std::vector<int>{1, countdownUpdates + pauseUpdates + 1}));
    EXPECT_FALSE(rules.won);
}

TEST_F(GamePlayTest, EventsPostedWhileEventsAreHandledWaitForTheNextUpdate)
{
    EchoingRules rules(*arena.GetScene());
    rules.Init();
    rules.PostEvent(EventMessage(EventType::GameStarted));
    rules.PostEvent(EventMessage(EventType::GameWon));
    rules.Update(10.0f);
    // The echo was posted between these two, yet it is not among the events answered in this
    // update.
    EXPECT_EQ(rules.answered, (std::vector<EventType>{EventType::GameStarted, EventType::GameWon}));
    // It has not been lost either: it is the one event left in the queue.
    ASSERT_EQ(rules.QueuedEvents().size(), 1u);
    EXPECT_EQ(rules.QueuedEvents()[0].type, EventType::Inactivity);

    rules.Update(10.0f);
    EXPECT_EQ(rules.answered.back(), EventType::Inactivity);
    // Exactly three, so the first two events were not handled a second time.
    EXPECT_EQ(rules.answered.size(), 3u);
    EXPECT_TRUE(rules.QueuedEvents().empty());
}

// An arena's mask whose void is its left half.
void WriteHalfVoidMask(const std::filesystem::path& file)
{
    sf::Image mask;
    mask.create(1920, 1080, sf::Color::White);
    // The columns from 0 to 959 become black, which is the void. The white ones from 960 on are
    // platform.
    for (unsigned x = 0; x < 960; ++x)
    {
        for (unsigned y = 0; y < 1080; ++y)
        {
            mask.setPixel(x, y, sf::Color::Black);
        }
    }
    ASSERT_TRUE(mask.saveToFile(file.string()));
}

TEST_F(GamePlayTest, TheDeathZoneLiesAtTheFieldsMiddleWithTheArenasMaskWhenThereIsOne)
{
    WriteHalfVoidMask(folder.path / "Content/arena_mask.png");

    // A loaded mask stays in the content, so the round without it has to come first.
    for (const bool withMask : {false, true})
    {
        SCOPED_TRACE(withMask ? "with the arena's mask" : "without it");
        if (withMask)
        {
            testing::internal::CaptureStdout();
            ASSERT_TRUE(content.LoadImage("arena_01_collision", "Content/arena_mask.png"));
            testing::internal::GetCapturedStdout();
        }
        EntityManager& entities = *arena.GetEntityManager();
        // Cleared before StartMatch, because Init puts the new death zone among these entities. It
        // also removes the robots and the zone of the round before.
        entities.Clear();
        // A middle away from 960, 540, so that the zone's position cannot be mistaken for its
        // pivot, which stays at the centre of the 1920 by 1080 picture.
        GamePlay& rules = StartMatch({}, {1000.0f, 500.0f});
        DeathZone* zone = Zone();
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->position, rules.fieldMiddle);
        EXPECT_EQ(zone->GetPivot(), sf::Vector2f(960.0f, 540.0f));
        // Null in the first round, when the zone is expected to have no mask either.
        const ContentImage* arenaMask = content.GetImage("arena_01_collision");
        EXPECT_EQ(zone->GetMask(), arenaMask ? &arenaMask->Mask() : nullptr);

        // With the pivot on the field's middle, x 300 falls on column 300 - 1000 + 960 = 260 of
        // the mask, in the void. The other robot's 1600 falls on column 1560, on the platform.
        Player* overVoid = static_cast<Player*>(entities.AddEntity(Robot(0, {300.0f, 540.0f})));
        Player* onPlatform = static_cast<Player*>(entities.AddEntity(Robot(2, {1600.0f, 540.0f})));
        // The entities come first and the rules after them, as in Frame.
        entities.Update(10.0f);
        rules.Update(10.0f);
        EXPECT_EQ(overVoid->energy == 0.0f, withMask);
        EXPECT_EQ(onPlatform->energy, 10.0f);
    }
}

TEST_F(GamePlayTest, TheMasksAreThoseLoadedAtStartUpWhateverBecomesOfThePictureFiles)
{
    WriteHalfVoidMask(folder.path / "Content/arena_mask.png");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(content.LoadImage("arena_01_collision", "Content/arena_mask.png"));
    testing::internal::GetCapturedStdout();

    // Overwriting has to come first, as there would be no files left to overwrite after the
    // removal.
    for (const bool removed : {false, true})
    {
        SCOPED_TRACE(removed ? "the pictures' files removed" : "the pictures' files overwritten");
        // The death zone's and the robots' pictures alike.
        for (const auto& file : std::filesystem::directory_iterator(folder.path / "Content"))
        {
            // Only the pictures are touched; the voice recording lies in the same folder.
            if (file.path().extension() == ".png")
            {
                if (removed)
                {
                    std::filesystem::remove(file.path());
                }
                else
                {
                    // An all-white picture has no void. If the mask were read from the file again,
                    // the robot at x 300 would keep its energy and the test would fail.
                    ASSERT_TRUE(WritePng(file.path(), 2, 2, sf::Color::White));
                }
            }
        }
        EntityManager& entities = *arena.GetEntityManager();
        entities.Clear();
        GamePlay& rules = StartMatch({});
        // Here the field's middle is the mask's own, so places in the arena and on the mask agree:
        // column 300 is void and 1600 is platform.
        Player* overVoid = static_cast<Player*>(entities.AddEntity(Robot(0, {300.0f, 540.0f})));
        Player* onPlatform = static_cast<Player*>(entities.AddEntity(Robot(2, {1600.0f, 540.0f})));
        entities.Update(10.0f);
        rules.Update(10.0f);
        EXPECT_EQ(overVoid->energy, 0.0f);
        EXPECT_EQ(onPlatform->energy, 10.0f);
    }
}
} // namespace

// Two fully charged robots that stand their ground never decide a match by themselves:
// without sudden death nobody wins however long they wait; with it the safe area closes
// in, the one further from the middle falls first, and the other wins.
TEST_F(GamePlayTest, SuddenDeathEndsAStalemateAndNeverComesAtZero)
{
    struct Case
    {
        const char* setting;
        bool decided;
    };
    // An empty setting has to behave like 0, with no sudden death at all.
    const Case cases[] = {{"0", false}, {"2", true}, {"", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("SuddenDeath = ") + c.setting);
        // Written before StartMatch, so that the rules made there find this case's setting and the
        // size of the field.
        folder.Write("Config/Gameplay.ini",
                     std::string("[Level1]\nFieldSizeX = 1520\n"
                                 "FieldSizeY = 840\n[Match]\nSuddenDeath = ") +
                         c.setting + "\n");
        auto nearTheMiddle = Robot(0, {1000.0f, 560.0f});
        auto nearTheEdge = Robot(2, {1400.0f, 540.0f});
        for (Player* robot : {nearTheMiddle.get(), nearTheEdge.get()})
        {
            robot->energy = static_cast<float>(robot->core.maxEnergy);
        }
        GamePlay& rules = StartMatch({nearTheMiddle.get(), nearTheEdge.get()});
        EnterRobots(rules);
        RunCountdown(rules);
        // Four minutes of play: twice the setting's time and the shrinking many times over.
        int frames = 0;
        // A frame is 10 ms. Only a decided match leaves early, so the two cases without sudden
        // death run through all 24000 frames.
        for (; frames < 24000 && !rules.won; ++frames)
        {
            Frame(rules, {nearTheMiddle.get(), nearTheEdge.get()});
            // Until the safe area starts to close, the robot near the edge must stay alive, so its
            // fall can be put down to sudden death alone.
            if (!rules.GetSuddenDeath().Begun())
            {
                EXPECT_GT(nearTheEdge->energy, 0.0f)
                    << "fell before sudden death, frame " << frames;
            }
        }
        EXPECT_EQ(rules.won, c.decided);
        EXPECT_EQ(rules.GetSuddenDeath().Begun(), c.decided);
        if (c.decided)
        {
            EXPECT_FALSE(rules.draw);
            // The winner stands 40 of 760 and 20 of 420 from the middle, inside the safe area
            // until about 95 % of the shrink. The other robot is long out by then, so the two
            // cannot fall together.
            EXPECT_EQ(rules.Winner(), nearTheMiddle.get());
            // 2 s of play, then the edge robot, 440 of the field's 760 out, is left outside
            // after 42 % of the shrink's 20 s; its explosion takes a moment more.
            EXPECT_GT(frames, 200 + 840);
            // 2 s are 200 frames. The edge is reached at 1 - 440 / 760, about 42 % of 20 s, or
            // some 840 frames later. The upper bound leaves about 160 frames for the explosion.
            EXPECT_LT(frames, 200 + 1000);
        }
    }
}

// The safe area of sudden death starts as the field of the arena played on, not the first's.
TEST_F(GamePlayTest, SuddenDeathClosesInFromTheFieldOfTheArenaPlayedOn)
{
    // Both arenas are in one file with different sizes, so a rule that read the first section
    // regardless would fail the second case.
    folder.Write("Config/Gameplay.ini", "[Level1]\nFieldSizeX = 1520\nFieldSizeY = 840\n"
                                        "[Level4]\nFieldSizeX = 1000\nFieldSizeY = 600\n"
                                        "[Match]\nSuddenDeath = 2\n");
    struct Case
    {
        const char* arenaSection;
        sf::Vector2f halfField;
    };
    // Half of each field's size: 1520 by 840 gives 760 by 420, and 1000 by 600 gives 500 by 300.
    const Case cases[] = {{"Level1", {760.0f, 420.0f}}, {"Level4", {500.0f, 300.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arenaSection);
        // The rule belongs to the match the arena holds, so the reference is good until the next
        // round starts another. No update is run: the area has its full size right after Init.
        const SuddenDeath& rule = StartMatch({}, {960.0f, 540.0f}, c.arenaSection).GetSuddenDeath();
        EXPECT_EQ(rule.SafeHalfSize(), c.halfField);
    }
}
