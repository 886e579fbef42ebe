// A match recorded as the game records it (bots and a scripted person joining in the menu,
// power-ups and the commentator) and played back: the same state at every checkpoint, the
// same winner. The matches run through the state manager in frames of a chosen length.
#include "Core/ContentManager.h"
#include "Core/IniFile.h"
#include "app/Application.h"
#include "bots/BotTeam.h"
#include "e2e/RoundScript.h"
#include "input/InputManager.h"
#include "input/mousekit/ScriptBackend.h"
#include "match/GamePlay.h"
#include "match/MatchReplay.h"
#include "match/PlayState.h"
#include "menu/StartMeny.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayShelf.h"
#include "replay/ReplayWriter.h"
#include "state/StateManager.h"
#include "support/TempFolder.h"

#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
// Game time: a match the bots have not decided by then counts as stuck.
constexpr int MostFrames = 60000;

// One mouse joins and starts the match, then unfolds and shoves about the arena; it pauses
// the match with its middle button a while, going on shoving all through the pause, and
// goes on with the match.
std::string PersonScript()
{
    std::ostringstream script;
    script << SoloJoinScript();
    script << "at 12000 press 0 left\nat 12050 release 0 left\n";
    script << "at 14000 press 0 middle\nat 14030 release 0 middle\n"
           << "at 15500 press 0 middle\nat 15530 release 0 middle\n";
    for (int at = 12100; at <= 20000; at += 50)
    {
        script << "at " << at << " move 0 " << (at % 400 < 200 ? 9 : -7) << " "
               << (at % 600 < 300 ? -5 : 8) << "\n";
    }
    return script.str();
}

// What a match showed, seen from outside the recording.
struct Watched
{
    std::vector<std::uint64_t> hashes; // at every checkpoint
    std::string result;                // the victory text
    std::uint64_t steps = 0;
    bool ended = false;       // the match handed over to the menu
    bool paused = false;      // the match stood still a while
    bool suddenDeath = false; // the platform had begun to shrink
};

// The window and the content, loaded once; the game folder is the working directory.
class ReplayPlayback : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        inside = std::make_unique<WorkingDirectory>(TF_GAME_DIR);
        testing::internal::CaptureStdout();
        IniSection settings = IniFile("Config/Settings.ini").Section("Window");
        settings.Value("ScreenWidth") = "320";
        settings.Value("ScreenHeight") = "180";
        settings.Value("Fullscreen") = "0";
        window = Application::CreateGameWindow(settings);
        if (window)
        {
            window->setView(sf::View(
                sf::FloatRect(0.0f, 0.0f, Application::ViewWidth, Application::ViewHeight)));
            content = std::make_unique<ContentManager>();
            Application::LoadContent(*content, *window);
        }
        testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite()
    {
        recorded.reset();
        content.reset();
        window.reset();
        inside.reset();
    }

    // Runs `manager` in drawn frames of `frameTime` ms (several steps each when that is
    // longer than a step; 0: one step at a time without drawing) until the match it plays has
    // handed over to the menu, noting the match's state at every checkpoint it stops on.
    static Watched PlayThrough(StateManager& manager, float frameTime)
    {
        Watched watched;
        bool matchSeen = false;
        const auto advance = [&]
        { return frameTime > 0.0f ? manager.Step(frameTime) : manager.RunSteps(1); };
        for (int frame = 0; frame < MostFrames && advance(); ++frame)
        {
            const auto* match = dynamic_cast<const PlayState*>(manager.GetCurrentState());
            if (!match)
            {
                if (matchSeen)
                {
                    watched.ended = true;
                    break;
                }
                continue;
            }
            matchSeen = true;
            watched.paused = watched.paused || !match->Pause().Running();
            watched.suddenDeath =
                watched.suddenDeath ||
                (match->GetGamePlay() && match->GetGamePlay()->GetSuddenDeath().Begun());
            if (match->Steps() != watched.steps)
            {
                watched.steps = match->Steps();
                if (watched.steps % Recording::CheckpointSteps == 0)
                {
                    watched.hashes.push_back(match->StateHash());
                }
            }
            if (match->GetGamePlay() && match->GetGamePlay()->won)
            {
                watched.result = match->GetGamePlay()->victoryText.getString().toAnsiString();
            }
        }
        return watched;
    }

    // A match of three hard bots and the scripted person, from the menu to its end, recorded
    // onto `shelf`.
    static Watched Record(const TempFolder& folder, const ReplayShelf& shelf)
    {
        const std::string script = folder.Write("person.txt", PersonScript()).string();
        InputManager input(std::make_unique<ScriptBackend>(script, 10.0));
        std::ostringstream problems;
        BotSettings settings = BotSettings::Read(IniFile("Config/Bots.ini"), problems);
        settings.demoBots = 0;
        BotTeam bots(input, settings, 5);
        input.Init();
        for (int n = 0; n < 3; ++n)
        {
            bots.Add("hard");
        }
        StateManager manager(*window, *content, input);
        manager.SetMusicVolume(0.0f);
        manager.SetStartState([&] { return std::make_unique<StartMeny>(&bots, &shelf); });
        manager.RequestStartState();
        return PlayThrough(manager, 10.0f);
    }

    // The match every test of the suite plays back, recorded once.
    struct RecordedMatch
    {
        TempFolder folder;
        ReplayShelf shelf{folder.path / "replays", true};
        Watched live;
        Recording recording;
        std::string said;
    };
    static const RecordedMatch& Recorded()
    {
        if (!recorded)
        {
            recorded = std::make_unique<RecordedMatch>();
            testing::internal::CaptureStdout();
            recorded->live = Record(recorded->folder, recorded->shelf);
            if (recorded->shelf.Newest())
            {
                ReplayReader::Load(recorded->shelf.Newest()->string(), ReplayWriter::GameVersion(),
                                   recorded->recording);
            }
            recorded->said = testing::internal::GetCapturedStdout();
        }
        return *recorded;
    }

    // Plays the newest replay of `shelf` through the state manager in frames of `frameTime`.
    static Watched PlayBack(const ReplayShelf& shelf, float frameTime)
    {
        InputManager input(std::make_unique<ScriptBackend>("", 10.0));
        StateManager manager(*window, *content, input);
        manager.SetMusicVolume(0.0f);
        manager.SetStartState([] { return std::make_unique<StartMeny>(); });
        std::unique_ptr<MatchReplay> replay =
            MatchReplay::Load(shelf.Newest()->string(), MatchReplay::Afterwards::BackToMenu);
        if (!replay)
        {
            return {};
        }
        manager.RequestState(std::make_unique<PlayState>(std::move(replay)));
        return PlayThrough(manager, frameTime);
    }

    static std::unique_ptr<WorkingDirectory> inside;
    static std::unique_ptr<RecordedMatch> recorded;
    static std::unique_ptr<sf::RenderWindow> window;
    static std::unique_ptr<ContentManager> content;
};

std::unique_ptr<WorkingDirectory> ReplayPlayback::inside;
std::unique_ptr<ReplayPlayback::RecordedMatch> ReplayPlayback::recorded;
std::unique_ptr<sf::RenderWindow> ReplayPlayback::window;
std::unique_ptr<ContentManager> ReplayPlayback::content;

TEST_F(ReplayPlayback, AReplayShowsTheStateOfTheMatchAtEveryCheckpointAndItsWinner)
{
    ASSERT_TRUE(window) << "the test needs an X display";
    const RecordedMatch& match = Recorded();
    const Watched& live = match.live;
    ASSERT_TRUE(live.ended) << "the match was not over after " << live.steps << " steps";
    EXPECT_TRUE(live.paused) << "the person paused the match";
    const Recording& recording = match.recording;
    testing::internal::CaptureStdout();
    const Watched replayed = PlayBack(match.shelf, 10.0f);
    const std::string said = testing::internal::GetCapturedStdout();

    // The recording is of the match as it was played: its robots, all its steps, the seeds
    // of the commentator and of every power-up attempt, the state at every checkpoint.
    ASSERT_EQ(recording.lineUp.size(), 4u);
    EXPECT_EQ(std::count_if(recording.lineUp.begin(), recording.lineUp.end(),
                            [](const LineUpEntry& robot) { return robot.bot; }),
              3);
    EXPECT_EQ(recording.stepCount, live.steps);
    // The commentator's seed, then one for each power-up attempt (one every 6 s of play).
    EXPECT_GE(recording.clockReads.size(), 1u + live.steps * 10 / 6000 - 2);
    ASSERT_FALSE(live.hashes.empty());
    ASSERT_EQ(recording.checkpoints.size(), live.hashes.size());
    for (std::size_t n = 0; n < live.hashes.size(); ++n)
    {
        EXPECT_EQ(recording.checkpoints[n].hash, live.hashes[n]) << "checkpoint " << n;
    }
    EXPECT_FALSE(live.result.empty());
    EXPECT_EQ(recording.result, live.result);

    // The replay went the same way, step for step, to the same end.
    EXPECT_EQ(said.find("differs from its recording"), std::string::npos) << said;
    EXPECT_TRUE(replayed.ended);
    EXPECT_EQ(replayed.steps, live.steps);
    EXPECT_EQ(replayed.hashes, live.hashes);
    EXPECT_EQ(replayed.result, live.result);
    EXPECT_FALSE(replayed.paused) << "a replay leaves the pause out";
}

// A recording whose hash stops matching (as a replay of a changed game's would): the replay
// names the step and ends there.
TEST_F(ReplayPlayback, AReplayThatGoesAstraySaysWhereAndStops)
{
    ASSERT_TRUE(window) << "the test needs an X display";
    const RecordedMatch& match = Recorded();
    ASSERT_GE(match.recording.checkpoints.size(), 4u);
    Recording astray = match.recording;
    const std::size_t wrong = astray.checkpoints.size() / 2;
    astray.checkpoints[wrong].hash ^= 1u;
    const std::uint64_t step = astray.checkpoints[wrong].step;
    TempFolder folder;
    const ReplayShelf shelf(folder.path / "replays", true);
    ASSERT_TRUE(shelf.Keep(astray));

    testing::internal::CaptureStdout();
    const Watched replayed = PlayBack(shelf, 10.0f);
    const std::string said = testing::internal::GetCapturedStdout();

    const std::string line = "Replay: " + shelf.Newest()->string() +
                             ": the match differs from its recording at step " +
                             std::to_string(step) + "; the replay stops there\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find("differs", said.find(line) + line.size()), std::string::npos)
        << "said once: " << said;
    EXPECT_TRUE(replayed.ended);
    EXPECT_EQ(replayed.steps, step);
    EXPECT_EQ(replayed.hashes.size(), wrong + 1);
}

// However fast the replay is drawn, or without drawing at all, it takes the same steps: the
// replay checks its state at every checkpoint of the recording as it goes, and ends with the
// match's winner.
TEST_F(ReplayPlayback, AReplayComesOutTheSameAtEveryDrawingRateAndWithoutDrawing)
{
    ASSERT_TRUE(window) << "the test needs an X display";
    const RecordedMatch& match = Recorded();
    ASSERT_TRUE(match.live.ended);
    const struct
    {
        const char* rate;
        float frameTime;
    } rates[] = {{"50 fps", 20.0f}, {"30 fps", 1000.0f / 30.0f}, {"without drawing", 0.0f}};
    for (const auto& rate : rates)
    {
        SCOPED_TRACE(rate.rate);
        testing::internal::CaptureStdout();
        const Watched replayed = PlayBack(match.shelf, rate.frameTime);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(said.find("differs from its recording"), std::string::npos) << said;
        EXPECT_TRUE(replayed.ended);
        // Steps are seen between drawn frames: the last frame's may pass unseen.
        const auto stepsPerFrame =
            static_cast<std::uint64_t>(std::ceil(std::max(rate.frameTime, 10.0f) / 10.0f));
        EXPECT_LE(replayed.steps, match.live.steps);
        EXPECT_LT(match.live.steps - replayed.steps, stepsPerFrame);
        EXPECT_EQ(replayed.result, match.live.result);
    }
}

// While watching, Space pauses and the right arrow runs four steps a step, each once however
// long the key is held (a held key repeats its presses).
TEST_F(ReplayPlayback, SpacePausesAndTheRightArrowSpeedsUpOncePerPress)
{
    ASSERT_TRUE(window) << "the test needs an X display";
    const RecordedMatch& match = Recorded();
    testing::internal::CaptureStdout();
    InputManager input(std::make_unique<ScriptBackend>("", 10.0));
    StateManager manager(*window, *content, input);
    manager.SetMusicVolume(0.0f);
    manager.SetStartState([] { return std::make_unique<StartMeny>(); });
    manager.RequestState(std::make_unique<PlayState>(
        MatchReplay::Load(match.shelf.Newest()->string(), MatchReplay::Afterwards::BackToMenu)));
    ASSERT_TRUE(manager.Step(10.0f));
    const auto* replay = dynamic_cast<const PlayState*>(manager.GetCurrentState());
    ASSERT_NE(replay, nullptr);
    const auto stepsInAFrame = [&]
    {
        const std::uint64_t before = replay->Steps();
        manager.Step(10.0f);
        return replay->Steps() - before;
    };
    const auto key = [&](sf::Event::EventType type, sf::Keyboard::Key code)
    {
        sf::Event event{};
        event.type = type;
        event.key.code = code;
        manager.HandleEvent(event);
    };
    EXPECT_EQ(stepsInAFrame(), 1u);
    for (int repeat = 0; repeat < 2; ++repeat)
    {
        key(sf::Event::KeyPressed, sf::Keyboard::Space);
    }
    EXPECT_EQ(stepsInAFrame(), 0u) << "paused";
    key(sf::Event::KeyReleased, sf::Keyboard::Space);
    EXPECT_EQ(stepsInAFrame(), 0u) << "still paused";
    key(sf::Event::KeyPressed, sf::Keyboard::Space);
    EXPECT_EQ(stepsInAFrame(), 1u) << "going again";
    key(sf::Event::KeyPressed, sf::Keyboard::Right);
    key(sf::Event::KeyPressed, sf::Keyboard::Right);
    EXPECT_EQ(stepsInAFrame(), 4u) << "four times as fast";
    key(sf::Event::KeyReleased, sf::Keyboard::Right);
    key(sf::Event::KeyPressed, sf::Keyboard::Right);
    EXPECT_EQ(stepsInAFrame(), 1u) << "back to the normal pace";
    EXPECT_TRUE(manager.GetCurrentState() == replay);
    testing::internal::GetCapturedStdout();
}
} // namespace

// The same kind of match with sudden death three seconds into play: the platform shrinks
// in the replay exactly as it did in the match, step for step, to the same winner.
TEST_F(ReplayPlayback, SuddenDeathShrinksThePlatformInTheReplayAsItDidInTheMatch)
{
    ASSERT_TRUE(window) << "the test needs an X display";
    TempFolder game;
    std::filesystem::copy(std::filesystem::path(TF_GAME_DIR) / "Config", game.path / "Config",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory_symlink(std::filesystem::path(TF_GAME_DIR) / "Content",
                                              game.path / "Content");
    const std::filesystem::path rules = game.path / "Config/Gameplay.ini";
    std::stringstream text;
    text << std::ifstream(rules).rdbuf();
    std::string words = text.str();
    const std::size_t setting = words.find("SuddenDeath = ");
    ASSERT_NE(setting, std::string::npos);
    words.replace(setting, words.find('\n', setting) - setting, "SuddenDeath = 3");
    std::ofstream(rules) << words;
    WorkingDirectory changedRules(game.path);

    TempFolder folder;
    const ReplayShelf shelf(folder.path / "replays", true);
    testing::internal::CaptureStdout();
    const Watched live = Record(folder, shelf);
    ASSERT_NE(shelf.Newest(), std::nullopt);
    const Watched replayed = PlayBack(shelf, 10.0f);
    const std::string said = testing::internal::GetCapturedStdout();

    ASSERT_TRUE(live.ended) << "the match was not over after " << live.steps << " steps";
    EXPECT_TRUE(live.suddenDeath);
    // Three seconds of play, then at most the 20 s of shrinking and an explosion; the
    // start delay and countdown come before.
    EXPECT_LT(live.steps, 3000u);
    EXPECT_EQ(said.find("differs from its recording"), std::string::npos) << said;
    EXPECT_TRUE(replayed.ended);
    EXPECT_TRUE(replayed.suddenDeath);
    EXPECT_EQ(replayed.steps, live.steps);
    EXPECT_EQ(replayed.hashes, live.hashes);
    EXPECT_EQ(replayed.result, live.result);
}
