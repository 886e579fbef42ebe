/*
 * Runs the game unattended through demo matches and notes the process's memory after each one. The
 * constructor builds window, mice, bots and state manager in the order they depend on each other,
 * and Play then steps the manager, telling menu from match by the current state's type. Whatever
 * goes wrong is written to `stuck`, which ends the loop.
 */
#include "soak/DemoSoakRun.h"

#include "bots/BotTeam.h"
#include "input/InputManager.h"
#include "match/PlayState.h"
#include "menu/StartMeny.h"
#include "platform/HeapTuning.h"
#include "soak/SoakRun.h"
#include "state/StateManager.h"
#include "support/FakeMouseKit.h"

#include <chrono>
#include <sstream>

namespace
{
BotSettings BuiltInBotSettings()
{
    std::ostringstream problems;
    // Read from an empty IniFile, so the folder's own bot settings have no say in the run.
    return BotSettings::Read(IniFile(), problems);
}
} // namespace

DemoSoakRun::DemoSoakRun()
{
    window = SoakRun::OpenGameWindow(content);
    if (!window)
    {
        stuck = "the game window did not open";
        return;
    }
    input =
        std::make_unique<InputManager>(std::make_unique<FakeMouseKit>(std::vector<std::string>{}));
    bots = std::make_unique<BotTeam>(*input, BuiltInBotSettings(), 20240611);
    input->Init();
    manager = std::make_unique<StateManager>(*window, content, *input);
    manager->OnStateShown(HeapTuning::AfterStateSwitch);
    manager->SetStartState([this] { return std::make_unique<StartMeny>(bots.get()); });
    manager->RequestStartState();
}

DemoSoakRun::~DemoSoakRun()
{
    // The states hold on to the bots and the bots to the mice.
    manager.reset();
    bots.reset();
    input.reset();
}

void DemoSoakRun::Play(int matches)
{
    if (!window)
    {
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    // Only compared, never followed: the state it points to may be gone by then. Null makes the
    // first state count as fresh.
    const BaseState* last = nullptr;
    bool lastWasMatch = false;
    int stateFrames = 0;
    // The readings add up over calls: Play(3) followed by Play(5) plays two more matches.
    while (stuck.empty() && static_cast<int>(residentAfterMatch.size()) < matches)
    {
        const auto* menu = dynamic_cast<const StartMeny*>(manager->GetCurrentState());
        // Asked anew before each step, so the long steps end as soon as a robot or demo bot is
        // there.
        const bool emptyMenu = menu && menu->JoinedPlayers().empty() && bots->DemoCount() == 0;
        if (!manager->Step(emptyMenu ? EmptyMenuFrameTime : SoakRun::FrameTime))
        {
            stuck = "no state to run";
            break;
        }
        ++frames;
        BaseState* state = manager->GetCurrentState();
        const bool fresh = state != last;
        last = state;
        stateFrames = fresh ? 0 : stateFrames + 1;
        if (stateFrames > SoakRun::LongestStateFrames)
        {
            // `lastWasMatch` still tells of the frame before, which ran the same state, so it
            // names the right one.
            stuck = std::string(lastWasMatch ? "a demo match" : "a start menu") + " ran for " +
                    std::to_string(stateFrames) + " frames";
            break;
        }
        const auto* match = dynamic_cast<const PlayState*>(state);
        if (fresh && match && !match->IsDemo())
        {
            stuck = "a match that is not the demo began";
            break;
        }
        // Needs `lastWasMatch` from before this step, hence its update comes last in the loop.
        if (fresh && lastWasMatch && !match)
        {
            residentAfterMatch.push_back(SoakRun::ResidentKilobytes());
        }
        lastWasMatch = match != nullptr;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}
