/*
 * Plays a visit to the start menu by queuing mouse events, one call of Play per frame. The frame
 * counter is the timetable: a fresh menu deals out the round's mice, missing robots are nudged in,
 * and the idle and the leaving mouse get their moments at fixed frames. Robots are looked up by
 * mouse number anew each frame, so no robot pointer is kept between calls. What lasts from frame
 * to frame, such as held buttons and goals, is stored by mouse number and cleared for each fresh
 * menu.
 */
#include "soak/MenuBot.h"

#include "menu/StartBox.h"
#include "menu/StartMeny.h"
#include "players/Player.h"
#include "soak/SoakMice.h"
#include "state/StateManager.h"

#include <algorithm>
#include <cmath>

namespace
{
float Distance(sf::Vector2f a, sf::Vector2f b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool IsTurret(const Player& robot)
{
    return robot.core.playerState == PlayerState::Tower ||
           robot.core.playerState == PlayerState::TowerArmed ||
           robot.core.playerState == PlayerState::TowerFiring;
}
} // namespace

MenuBot::MenuBot(SoakMice& hands, std::mt19937& generator) : mice(hands), random(generator) {}

void MenuBot::Play(StartMeny& menu, const RoundPlan& plan, bool fresh)
{
    if (fresh)
    {
        frame = 0;
        ChooseMice(plan);
    }
    // The first frame of a menu is 1. Frames that return early below count too.
    ++frame;
    // Events queued now would reach the match instead.
    if (menu.GetStateManager() && menu.GetStateManager()->HasPendingState())
    {
        return;
    }
    if (idler >= 0 && frame == 2)
    {
        // Its robot has joined; from now on the mouse lies still.
        mice.Rest(idler);
    }
    if (leaver >= 0 && frame == LeaverUnpluggedAt)
    {
        mice.Unplug(leaver);
    }
    // Once true, this stays true until mice are chosen again. Frames 1 and 2 are left out: the
    // idle robot is only nudged in on frame 1, and its absence that early would look like leaving.
    idlerLeft = idlerLeft || (idler >= 0 && frame > 2 && !RobotOf(menu, idler));
    BringInMissingRobots(menu);

    for (std::size_t i = 0; i < players.size(); ++i)
    {
        Player* robot = RobotOf(menu, players[i]);
        if (!robot)
        {
            continue;
        }
        // The starter waits for the idle robot to leave, so the match goes on without it.
        if (i == 0 && (idler < 0 || idlerLeft))
        {
            SteerStarter(menu, *robot, plan);
        }
        else
        {
            RollAbout(menu, *robot);
            ChargeNowAndThen(*robot);
        }
    }
    if (leaver >= 0 && frame < LeaverUnpluggedAt)
    {
        if (Player* robot = RobotOf(menu, leaver))
        {
            RollAbout(menu, *robot);
        }
    }
}

// Deals from one shuffled list, taking from its end, so no mouse gets two roles. Once the list is
// empty a role gets -1: with 5 mice connected, 5 robots planned and an unplug in the menu, all 5
// play and `leaver` is -1.
void MenuBot::ChooseMice(const RoundPlan& plan)
{
    std::vector<int> connected = mice.ConnectedMice();
    std::shuffle(connected.begin(), connected.end(), random);
    const auto take = [&connected]()
    {
        if (connected.empty())
        {
            return -1;
        }
        const int mouse = connected.back();
        connected.pop_back();
        return mouse;
    };
    players.clear();
    for (int n = 0; n < plan.robots; ++n)
    {
        const int mouse = take();
        if (mouse >= 0)
        {
            players.push_back(mouse);
        }
    }
    leaver = plan.unplug == UnplugMoment::Menu ? take() : -1;
    idler = plan.idleLeaver ? take() : -1;
    idlerLeft = false;
    leftHeld.clear();
    goals.clear();
    chargeFramesLeft.clear();
}

// Nudges repeat each frame until the robot shows up, except the idler's: nudged on frame 1 alone,
// it is not fetched back after it leaves. The -1 of a role not given out is filtered in the loop.
void MenuBot::BringInMissingRobots(const StartMeny& menu)
{
    std::vector<int> wanted = players;
    if (frame < LeaverUnpluggedAt)
    {
        wanted.push_back(leaver);
    }
    if (frame == 1)
    {
        wanted.push_back(idler);
    }
    for (int mouse : wanted)
    {
        if (mouse >= 0 && mice.IsConnected(mouse) && !RobotOf(menu, mouse))
        {
            mice.Nudge(mouse);
        }
    }
}

void MenuBot::Click(int mouse)
{
    mice.SetLeft(mouse, true);
    leftHeld.insert(mouse);
}

void MenuBot::SteerStarter(const StartMeny& menu, Player& starter, const RoundPlan& plan)
{
    const int mouse = SoakMice::MouseOf(starter);
    // A click lasts one frame: the button is read as held, and a held button would turn
    // a fresh turret straight back into a ball.
    if (leftHeld.erase(mouse) > 0)
    {
        mice.SetLeft(mouse, false);
        return;
    }
    const StartBox* box = menu.GetStartBox();
    if (!box)
    {
        mice.KeepAwake(mouse);
        return;
    }
    const float offCentre = Distance(box->position, starter.position);
    const float speed = std::hypot(starter.core.carriedVelocity.x, starter.core.carriedVelocity.y);
    if (starter.core.playerState == PlayerState::Ball)
    {
        // Folds only when slow and close to the centre. The limit for unfolding below is wider, 45
        // against 25, so a turret knocked 30 units off stays folded instead of clicking back and
        // forth.
        if (plan.turretOnBox && box->ContactCount() > 0 && offCentre < 25.0f && speed < 80.0f)
        {
            Click(mouse);
            return;
        }
        mice.RollTo(starter, box->position, 600.0f, false);
    }
    else if (IsTurret(starter) && offCentre > 45.0f)
    {
        // Bumped off the box: unfold and roll back.
        Click(mouse);
    }
    else
    {
        mice.KeepAwake(mouse);
    }
}

void MenuBot::RollAbout(const StartMeny& menu, Player& robot)
{
    const int mouse = SoakMice::MouseOf(robot);
    auto goal = goals.find(mouse);
    const bool arrived = goal != goals.end() && Distance(goal->second, robot.position) < 30.0f;
    // Besides arrival, a chance of 1 in 150 each frame brings a new goal, so a robot that is kept
    // from its goal does not push towards it for ever.
    if (goal == goals.end() || arrived || std::uniform_int_distribution<int>(0, 149)(random) == 0)
    {
        // Now and then the goal is where another roaming robot stands: a bump.
        sf::Vector2f next(std::uniform_real_distribution<float>(350.0f, 1570.0f)(random),
                          std::uniform_real_distribution<float>(580.0f, 760.0f)(random));
        const std::vector<Player*>& joined = menu.JoinedPlayers();
        if (joined.size() > 2 && std::uniform_int_distribution<int>(0, 2)(random) == 0)
        {
            const Player* other =
                joined[std::uniform_int_distribution<std::size_t>(1, joined.size() - 1)(random)];
            if (other != &robot && !players.empty() && SoakMice::MouseOf(*other) != players[0])
            {
                next = other->position;
            }
        }
        goal = goals.insert_or_assign(mouse, next).first;
    }
    if (robot.core.playerState == PlayerState::Ball)
    {
        mice.RollTo(robot, goal->second, 450.0f, false);
    }
    else
    {
        mice.KeepAwake(mouse);
    }
}

void MenuBot::ChargeNowAndThen(const Player& robot)
{
    // The right button charges a ball up, which makes it heavier in the bumps.
    const int mouse = SoakMice::MouseOf(robot);
    // A mouse seen for the first time gets 0 here. A press sets 2, the next call counts down to 1
    // and the one after to 0, which releases the button.
    int& framesLeft = chargeFramesLeft[mouse];
    if (framesLeft > 0)
    {
        if (--framesLeft == 0)
        {
            mice.SetRight(mouse, false);
        }
    }
    else if (std::uniform_int_distribution<int>(0, 299)(random) == 0)
    {
        mice.SetRight(mouse, true);
        framesLeft = 2;
    }
}

Player* MenuBot::RobotOf(const StartMeny& menu, int mouse)
{
    for (Player* robot : menu.JoinedPlayers())
    {
        if (SoakMice::MouseOf(*robot) == mouse)
        {
            return robot;
        }
    }
    return nullptr;
}
