#pragma once

#include "players/PlayerState.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class BaseState;
class Entity;
class InputManager;
class Player;
class PlayState;
class StartMeny;

// What one match came to.
struct MatchRecord
{
    bool decided = false; // the rules named a winner, or nobody
    bool draw = false;
    std::string verdict;       // the victory text
    bool menuFollowed = false; // a fresh start menu took over from the match
};

// What happened over the soak, counted from what can be seen after every frame: the
// robots' fields, the entity lists, the mice's records and the match rules.
struct SoakCounts
{
    int bullets = 0;       // bullets that appeared in an entity list
    int bounces = 0;       // robots bouncing off another, once per touch however long
    int hits = 0;          // energy lost to a bullet
    int deaths = 0;        // robots that started exploding
    int powerUpsShown = 0; // tokens that appeared on the arena
    int powerUpsTaken = 0; // tokens taken off the arena
    int unplugsInMenu = 0;
    int unplugsInCountdown = 0;
    int unplugsInPlay = 0;
    int idleLeaves = 0;           // menu robots gone while their mouse stayed plugged in
    int unpluggedLeaves = 0;      // menu robots gone with their mouse
    int unpluggedStillInMenu = 0; // robots seen in the menu after their mouse was unplugged

    int Unplugs() const { return unplugsInMenu + unplugsInCountdown + unplugsInPlay; }
};

class SoakTally
{
public:
    // A new set of mice; what was seen of the earlier states is forgotten.
    void StartSession(InputManager& input);
    // Looks at the running state after a frame. `fresh`: it was not running the frame before.
    void Observe(BaseState& state, bool fresh);

    const SoakCounts& Counts() const { return counts; }
    const std::vector<MatchRecord>& Matches() const { return matches; }
    int MatchesFollowedByMenu() const;

private:
    struct RobotLook
    {
        bool bounced = false;
        float energy = 0.0f;
        PlayerState form = PlayerState::Ball;
    };

    void ObserveMenu(const StartMeny& menu, bool fresh);
    void ObserveMatch(PlayState& match, bool fresh);
    void ObserveRobots(const std::vector<Player*>& robots);
    void ObserveEntities(const BaseState& state);
    void ObserveMice(int& unplugsNow);

    InputManager* input = nullptr;
    SoakCounts counts;
    std::vector<MatchRecord> matches;
    bool lastWasMatch = false;
    std::set<int> unplugged; // mice
    std::map<const Player*, RobotLook> robotsBefore;
    std::map<const Player*, int> menuRobotsBefore; // robot to its mouse
    std::set<const Entity*> bulletsBefore;
    std::set<const Entity*> tokensBefore;
};
