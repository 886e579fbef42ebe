/*
 * Turns a replay file back into a match: Load accepts a recording only if it can be read and its
 * rules hash agrees, Start builds an input manager fed by that recording, and MakeRobots ties the
 * line-up to its controllers. Start must come before MakeRobots, which dereferences that manager.
 * Matches only compares and reports; ending the replay is left to the caller.
 */
#include "match/MatchReplay.h"

#include "Core/Printable.h"
#include "input/InputManager.h"
#include "players/Player.h"
#include "replay/ReplayBackend.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "replay/RulesFiles.h"

#include <algorithm>
#include <iostream>

// The clock is built from the member because `match` has been moved from by then, so `recording`
// must stay declared before `clock`.
MatchReplay::MatchReplay(Recording match, std::string replayName, Afterwards after)
    : recording(std::move(match)), name(std::move(replayName)), afterwards(after),
      clock(recording.clockReads)
{
}

MatchReplay::~MatchReplay() = default;

std::unique_ptr<MatchReplay> MatchReplay::Load(const std::string& path, Afterwards afterwards)
{
    Recording recording;
    if (!ReplayReader::Load(path, ReplayWriter::GameVersion(), recording))
    {
        return nullptr;
    }
    if (recording.rulesHash != RulesFiles::Hash())
    {
        std::cout << ReplayReader::Refusal(
                         path, "recorded with other level, player or power-up files than these")
                  << '\n'
                  << std::flush;
        return nullptr;
    }
    return std::make_unique<MatchReplay>(std::move(recording), path, afterwards);
}

bool MatchReplay::Start()
{
    controllers = std::make_unique<InputManager>(std::make_unique<ReplayBackend>(recording));
    return controllers->Init();
}

std::vector<std::unique_ptr<Player>> MatchReplay::MakeRobots(Scene& scene) const
{
    std::vector<std::unique_ptr<Player>> robots;
    for (const LineUpEntry& entry : recording.lineUp)
    {
        const RobotStart& start = entry.start;
        auto robot = LoadPlayer(0, entry.playerNumber, entry.controller,
                                sf::Vector2f(start.x, start.y), scene);
        robot->mouse = controllers->GetMouse(entry.controller);
        robot->ShowAsBot(entry.bot);
        // Restores movement the menu robot had not yet used: counted from a controller total of 0,
        // a pending 7 sets -7, and the difference is 7 again.
        robot->lastMouseX = -start.pendingX;
        robot->lastMouseY = -start.pendingY;
        // Set after LoadPlayer and ShowAsBot, so the recorded values win over theirs.
        robot->flags = start.flags;
        robot->energy = start.energy;
        robot->direction = start.facing;
        robot->core.playerState = static_cast<PlayerState>(start.form);
        robot->core.mass = start.mass;
        robot->core.towerFriction = start.towerFriction;
        robot->core.speedFactor = start.speedFactor;
        robots.push_back(std::move(robot));
    }
    return robots;
}

bool MatchReplay::Matches(std::uint64_t step, std::uint64_t hash) const
{
    const auto checkpoint =
        std::find_if(recording.checkpoints.begin(), recording.checkpoints.end(),
                     [step](const Checkpoint& kept) { return kept.step == step; });
    // A step without a checkpoint also passes, so true proves agreement only where one was
    // recorded.
    if (checkpoint == recording.checkpoints.end() || checkpoint->hash == hash)
    {
        return true;
    }
    std::cout << "Replay: " << Printable(name) << ": the match differs from its recording at step "
              << step << "; the replay stops there\n"
              << std::flush;
    return false;
}
