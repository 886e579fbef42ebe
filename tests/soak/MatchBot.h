#pragma once

#include "bots/ArenaShape.h"
#include "soak/RoundPlan.h"

#include <SFML/System/Vector2.hpp>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

class BasePowerUp;
class PlayState;
class Player;
class SoakMice;

// Plays a match from what it sees each frame. First the robots fight: they roll about
// and ram each other, fold into turrets and shoot, and fetch the power-ups. Then all but
// one leave: they roll into the void, and the one left pushes off whoever lost its mouse.
// On the round's plan it pulls out a mouse, or sends two robots into the void together.
class MatchBot
{
public:
    MatchBot(SoakMice& mice, std::mt19937& random, ArenaShape arena, float frameTime);

    // Queues one frame's mouse events. `fresh`: the match has just begun.
    void Play(PlayState& match, const RoundPlan& plan, bool fresh);
    // What the bot has this robot doing, for the report of a stuck match.
    std::string OrdersOf(const Player& robot) const;

private:
    enum class Job
    {
        None,
        RollAbout,
        Ram,
        Shoot,
        Collect,
        Dive,
        Push,
        Hold,
    };
    struct Orders
    {
        Orders() = default;
        explicit Orders(Job given, const Player* about = nullptr, sf::Vector2f where = {})
            : job(given), target(about), goal(where)
        {
        }

        Job job = Job::None;
        const Player* target = nullptr;     // for Ram, Shoot, Push
        const BasePowerUp* token = nullptr; // for Collect; only looked at while listed
        sf::Vector2f goal;                  // for RollAbout, Hold
        float until = 0.0f;                 // play time at which the job is over
        int step = 0;                       // Shoot: 0 fold, 1 fire, 2 unfold
        float chargeUntil = -1.0f;          // Push: play time the charge lasts to
    };

    void Begin(PlayState& match);
    void SendOffInTheCountdown(const RoundPlan& plan, int countdown);
    void UnplugOneInPlay();
    void GiveFightJob(Player& robot);
    void GiveEndJobs();
    void DiveTogether();
    void Follow(Player& robot, Orders& orders);
    void RollAbout(Player& robot, Orders& orders);
    void Ram(Player& robot, Orders& orders);
    void Shoot(Player& robot, Orders& orders);
    void Collect(Player& robot, Orders& orders);
    void Dive(Player& robot);
    void Push(Player& robot, Orders& orders);
    void Click(const Player& robot);
    bool ReleaseClick(const Player& robot);

    bool InPlay(const Player& robot) const;
    bool Steerable(const Player& robot) const;
    bool Someone(Job job) const;
    const Player* NearestOther(const Player& robot) const;
    std::vector<const BasePowerUp*> Tokens() const;
    sf::Vector2f InnerPoint(float reach);

    SoakMice& mice;
    std::mt19937& random;
    ArenaShape arena;
    float frameTime;
    PlayState* match = nullptr;
    std::vector<Player*> robots; // the match's, in its order
    std::map<const Player*, Orders> orders;
    std::set<int> leftHeld; // mice whose left button the bot holds
    float playTime = 0.0f;  // milliseconds since the countdown ended
    bool unplugged = false; // the plan's unplug is done
    bool endgame = false;
    const Player* winner = nullptr;
    float nextDiveAt = 0.0f;
};
