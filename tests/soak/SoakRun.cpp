/*
 * Plays menus and matches one fixed time step after another until enough matches have ended, time
 * runs out or something gets stuck. The constructor opens the window and loads the content once;
 * sessions of mice, state manager and bots are then rebuilt on top of them as mice run out. After
 * each step the tally looks at the running state first, and then the menu or match bot queues
 * input for a later step. One plan, drawn at a fresh menu, serves that menu and the match after
 * it.
 */
#include "soak/SoakRun.h"

#include "Core/IniFile.h"
#include "app/Application.h"
#include "input/InputManager.h"
#include "input/MouseState.h"
#include "match/GamePlay.h"
#include "match/PlayState.h"
#include "menu/StartMeny.h"
#include "platform/HeapTuning.h"
#include "players/Player.h"
#include "soak/MatchBot.h"
#include "soak/MenuBot.h"
#include "soak/SoakMice.h"
#include "state/StateManager.h"
#include "support/FakeMouseKit.h"

#include <SFML/Graphics/View.hpp>
#include <chrono>
#include <fstream>
#include <sstream>

namespace
{
// Seconds on a clock that never jumps back, so only the difference of two calls means anything.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Builds the text for a stuck state. Without match rules there are no robots to list, and the text
// ends at the phase.
std::string Describe(BaseState& state, int frames, const MatchBot& bot)
{
    std::ostringstream text;
    text << (dynamic_cast<StartMeny*>(&state) ? "a start menu" : "a match") << " ran for " << frames
         << " frames";
    if (auto* match = dynamic_cast<PlayState*>(&state))
    {
        text << " (phase " << static_cast<int>(match->Phase()) << ")";
        if (const GamePlay* rules = match->GetGamePlay())
        {
            for (const Player* robot : rules->Players())
            {
                text << "\n  " << robot->victoryName << " at (" << robot->position.x << ", "
                     << robot->position.y << "), form " << static_cast<int>(robot->core.playerState)
                     << ", energy " << robot->energy << ", flags " << robot->flags << ", mouse "
                     << (robot->mouse && robot->mouse->connected ? "plugged in" : "unplugged")
                     << "; orders: " << bot.OrdersOf(*robot);
            }
        }
    }
    return text.str();
}
} // namespace

// The fixed seed makes the plans' random draws repeat from run to run.
SoakRun::SoakRun() : arena(ArenaShape::FromLevelFile()), random(20240611)
{
    // Content has to be loaded before the death zone's image can be looked up below.
    window = OpenGameWindow(content);
    if (!window)
    {
        stuck = "the game window did not open";
        return;
    }
    // The robots die where the match's death zone says, which is what the bot steers by.
    if (const ContentImage* deathZone = content.GetImage("arena_01_collision"))
    {
        arena = arena.MeasuredOn(deathZone->Mask());
    }
}

std::unique_ptr<sf::RenderWindow> SoakRun::OpenGameWindow(ContentManager& content)
{
    // The game's memory is laid out as the game lays it out, or its figures would be
    // another program's.
    HeapTuning::Apply();
    // The game's window settings, in a smaller window: the software renderer's time goes
    // with the pixels, while what is drawn is the same at any size.
    IniSection windowSettings = IniFile("Config/Settings.ini").Section("Window");
    windowSettings.Value("ScreenWidth") = std::to_string(WindowWidth);
    windowSettings.Value("ScreenHeight") = std::to_string(WindowHeight);
    std::unique_ptr<sf::RenderWindow> window = Application::CreateGameWindow(windowSettings);
    if (!window)
    {
        return nullptr;
    }
    // As the game sets it up, but without the frame limit: the soak keeps its own time.
    window->setView(
        sf::View(sf::FloatRect(0.0f, 0.0f, Application::ViewWidth, Application::ViewHeight)));
    window->setMouseCursorVisible(false);
    Application::LoadContent(content, *window);
    return window;
}

SoakRun::~SoakRun() = default;

void SoakRun::StartSession()
{
    // The states hold on to the mice and the bots to both: they go first.
    matchBot.reset();
    menuBot.reset();
    mice.reset();
    manager.reset();
    input.reset();
    std::vector<std::string> names;
    for (int n = 0; n < Mice; ++n)
    {
        names.push_back("soak mouse " + std::to_string(n));
    }
    auto madeKit = std::make_unique<FakeMouseKit>(names);
    // Taken before the move: ownership passes to the input manager, but the kit stays at the same
    // address.
    FakeMouseKit& kit = *madeKit;
    input = std::make_unique<InputManager>(std::move(madeKit));
    input->Init();
    manager = std::make_unique<StateManager>(*window, content, *input);
    manager->OnStateShown(HeapTuning::AfterStateSwitch);
    manager->SetStartState([] { return std::make_unique<StartMeny>(); });
    manager->RequestStartState();
    mice = std::make_unique<SoakMice>(kit, *input);
    menuBot = std::make_unique<MenuBot>(*mice, random);
    matchBot = std::make_unique<MatchBot>(*mice, random, arena, FrameTime);
    // Mouse numbers start from 0 again, so the tally must drop its old unplugged set and its
    // pointer to the destroyed input manager before it next observes.
    tally.StartSession(*input);
    ++sessions;
}

void SoakRun::Play(int matches, double minutes)
{
    if (!window)
    {
        return;
    }
    // Taken before the session is built, so setting up counts towards the time budget.
    startedAt = Now();
    StartSession();
    bool planned = false;
    const BaseState* last = nullptr;
    int stateFrames = 0;
    while (stuck.empty())
    {
        if (!manager->Step(FrameTime))
        {
            stuck = "no state to run";
            break;
        }
        ++frames;
        BaseState* state = manager->GetCurrentState();
        // A successor is made while its predecessor still exists, so a new state never
        // has the address of the one before it.
        const bool fresh = state != last;
        last = state;
        // A state's first frame counts as 0, so the limit of 9000 trips on its 9002nd frame, just
        // past 90 seconds of game time.
        stateFrames = fresh ? 0 : stateFrames + 1;
        if (stateFrames > LongestStateFrames)
        {
            stuck = Describe(*state, stateFrames, *matchBot);
            break;
        }
        // Must come before the menu branch, which relies on the match that just ended being
        // counted already.
        tally.Observe(*state, fresh);
        if (auto* menu = dynamic_cast<StartMeny*>(state))
        {
            if (fresh && !planned)
            {
                // True once per finished match: the first menu compares 0 with 0 and takes no
                // sample, the menu after match one compares 1 with 0.
                if (static_cast<std::size_t>(tally.MatchesFollowedByMenu()) >
                    residentAfterMatch.size())
                {
                    residentAfterMatch.push_back(ResidentKilobytes());
                }
                if (Finished(matches, minutes))
                {
                    break;
                }
                plan = RoundPlan::ForRound(round++, random);
                // Five robots plus one to unplug in the menu need six mice; with five left, a new
                // session starts.
                if (static_cast<int>(mice->ConnectedMice().size()) < plan.MiceNeeded())
                {
                    StartSession();
                    // The new session's menu is fresh too; this keeps it from drawing a second
                    // plan and skipping a round.
                    planned = true;
                    // The old menu is destroyed by now, so the new one could get its address and
                    // not look fresh.
                    last = nullptr;
                    // `state` and `menu` point into the destroyed session and must not be used
                    // again.
                    continue;
                }
            }
            planned = false;
            menuBot->Play(*menu, plan, fresh);
        }
        else if (auto* match = dynamic_cast<PlayState*>(state))
        {
            matchBot->Play(*match, plan, fresh);
        }
    }
    seconds = Now() - startedAt;
}

// Asked only at a fresh menu, so a match under way is played out even when the time is up. Zero
// minutes means no time limit.
bool SoakRun::Finished(int matches, double minutes) const
{
    return tally.MatchesFollowedByMenu() >= matches ||
           (minutes > 0.0 && Now() - startedAt >= minutes * 60.0);
}

long SoakRun::ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0)
        {
            // Skips the six characters of the label; `stol` passes over the blanks and stops
            // before the unit.
            return std::stol(line.substr(6));
        }
    }
    // Reached when the status file cannot be read or has no such line.
    return -1;
}
