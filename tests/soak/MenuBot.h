#pragma once

#include "soak/RoundPlan.h"

#include <SFML/System/Vector2.hpp>
#include <map>
#include <random>
#include <set>
#include <vector>

class Player;
class SoakMice;
class StartMeny;

// Plays the start menu: nudges the round's mice sideways to bring in their robots, rolls
// one robot onto the start box and keeps it there, lets the others roll about and bump
// into each other, and pulls out or idles away the mice the round's plan asks for.
class MenuBot
{
public:
    MenuBot(SoakMice& mice, std::mt19937& random);

    // Queues one frame's mouse events. `fresh`: the menu has just opened.
    void Play(StartMeny& menu, const RoundPlan& plan, bool fresh);

private:
    void ChooseMice(const RoundPlan& plan);
    void BringInMissingRobots(const StartMeny& menu);
    void SteerStarter(const StartMeny& menu, Player& starter, const RoundPlan& plan);
    void RollAbout(const StartMeny& menu, Player& robot);
    void ChargeNowAndThen(const Player& robot);
    void Click(int mouse);
    static Player* RobotOf(const StartMeny& menu, int mouse);

    static constexpr int LeaverUnpluggedAt = 40; // frames after the menu opened

    SoakMice& mice;
    std::mt19937& random;
    int frame = 0;
    std::vector<int> players; // mice whose robots play the match; the first starts it
    int leaver = -1;          // a mouse pulled out once its robot joined
    int idler = -1;           // a mouse left alone until its robot leaves
    bool idlerLeft = false;
    std::set<int> leftHeld;              // mice whose left button the bot holds
    std::map<int, sf::Vector2f> goals;   // where each roaming robot is heading, by mouse
    std::map<int, int> chargeFramesLeft; // frames the right button stays held, by mouse
};
