#include "soak/SoakTally.h"

#include "input/InputManager.h"
#include "input/MouseState.h"
#include "match/GamePlay.h"
#include "match/PlayState.h"
#include "menu/StartMeny.h"
#include "players/Bullet.h"
#include "players/Player.h"
#include "powerups/BasePowerUp.h"
#include "soak/SoakMice.h"
#include "world/EntityManager.h"

void SoakTally::StartSession(InputManager& mice)
{
    input = &mice;
    unplugged.clear();
    lastWasMatch = false;
}

int SoakTally::MatchesFollowedByMenu() const
{
    int followed = 0;
    for (const MatchRecord& match : matches)
    {
        followed += match.menuFollowed ? 1 : 0;
    }
    return followed;
}

void SoakTally::Observe(BaseState& state, bool fresh)
{
    if (fresh)
    {
        robotsBefore.clear();
        menuRobotsBefore.clear();
        bulletsBefore.clear();
        tokensBefore.clear();
    }
    if (auto* menu = dynamic_cast<StartMeny*>(&state))
    {
        ObserveMenu(*menu, fresh);
    }
    else if (auto* match = dynamic_cast<PlayState*>(&state))
    {
        ObserveMatch(*match, fresh);
    }
}

void SoakTally::ObserveMenu(const StartMeny& menu, bool fresh)
{
    if (fresh && lastWasMatch && !matches.empty())
    {
        matches.back().menuFollowed = true;
    }
    lastWasMatch = false;
    ObserveMice(counts.unplugsInMenu);
    ObserveRobots(menu.JoinedPlayers());
    ObserveEntities(menu);

    std::map<const Player*, int> joined;
    for (const Player* robot : menu.JoinedPlayers())
    {
        joined.emplace(robot, SoakMice::MouseOf(*robot));
        counts.unpluggedStillInMenu += unplugged.count(SoakMice::MouseOf(*robot)) ? 1 : 0;
    }
    for (const auto& [robot, mouse] : menuRobotsBefore)
    {
        if (joined.count(robot) == 0)
        {
            ++(unplugged.count(mouse) ? counts.unpluggedLeaves : counts.idleLeaves);
        }
    }
    menuRobotsBefore = joined;
}

void SoakTally::ObserveMatch(PlayState& match, bool fresh)
{
    GamePlay* rules = match.GetGamePlay();
    if (fresh)
    {
        matches.emplace_back();
    }
    lastWasMatch = true;
    const bool countingDown =
        !rules || match.Phase() != MatchPhase::Playing || rules->countdownRunning;
    ObserveMice(countingDown ? counts.unplugsInCountdown : counts.unplugsInPlay);
    if (!rules)
    {
        return;
    }
    ObserveRobots(rules->Players());
    ObserveEntities(match);
    MatchRecord& record = matches.back();
    record.decided = rules->won;
    record.draw = rules->draw;
    record.verdict = rules->victoryText.getString().toAnsiString();
}

void SoakTally::ObserveRobots(const std::vector<Player*>& robots)
{
    std::map<const Player*, RobotLook> now;
    for (const Player* robot : robots)
    {
        const RobotLook look{robot->core.bounced, robot->energy, robot->core.playerState};
        const auto before = robotsBefore.find(robot);
        const bool seen = before != robotsBefore.end();
        // The robot that comes first in the entity list keeps its bounce mark until its
        // next update, so a bounce shows after the frame it happened in.
        if (look.bounced && !(seen && before->second.bounced))
        {
            ++counts.bounces;
        }
        if (look.form == PlayerState::Exploding &&
            !(seen && before->second.form == PlayerState::Exploding))
        {
            ++counts.deaths;
        }
        // Energy only drops to a bullet (never below 1) or to the void (to 0); a robot
        // coming into play gets its energy set afresh.
        if (seen && before->second.form != PlayerState::Inactive &&
            look.energy < before->second.energy && look.energy >= 1.0f)
        {
            ++counts.hits;
        }
        now.emplace(robot, look);
    }
    robotsBefore = std::move(now);
}

void SoakTally::ObserveEntities(const BaseState& state)
{
    if (!state.GetEntityManager())
    {
        return;
    }
    std::set<const Entity*> bullets;
    std::set<const Entity*> tokens;
    for (const Entity* entity : state.GetEntityManager()->GetEntities())
    {
        // A bullet is new when it was not listed after the previous frame: dead bullets
        // leave the list before new ones can take their place in memory.
        if (dynamic_cast<const Bullet*>(entity))
        {
            bullets.insert(entity);
            counts.bullets += bulletsBefore.count(entity) ? 0 : 1;
        }
        else if (dynamic_cast<const BasePowerUp*>(entity))
        {
            tokens.insert(entity);
            counts.powerUpsShown += tokensBefore.count(entity) ? 0 : 1;
        }
    }
    // Tokens only ever leave the arena by being taken; one that comes after its taker in
    // the list is gone within the frame it was taken in.
    for (const Entity* token : tokensBefore)
    {
        counts.powerUpsTaken += tokens.count(token) ? 0 : 1;
    }
    bulletsBefore = std::move(bullets);
    tokensBefore = std::move(tokens);
}

void SoakTally::ObserveMice(int& unplugsNow)
{
    if (!input)
    {
        return;
    }
    for (int mouse = 0; mouse < input->GetMouseCount(); ++mouse)
    {
        const MouseState* state = input->GetMouse(mouse);
        if (state && !state->connected && unplugged.insert(mouse).second)
        {
            ++unplugsNow;
        }
    }
}
