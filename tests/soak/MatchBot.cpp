/*
 * Plays matches through simulated mice: Play runs once a frame, hands out jobs, and Follow turns a
 * robot's job into a roll, a flick or a click. Until the plan's fight time is over the jobs are
 * random; from then on GiveEndJobs picks a winner and sends the others into the void. The orders,
 * the held buttons and the play time belong to one match and are reset by Begin, so the first call
 * for a new match has to pass fresh, or pointers to the old robots stay in use. A mouse can be
 * unplugged on the way, and its robot then gets pushed off by the winner.
 */
#include "soak/MatchBot.h"

#include "match/GamePlay.h"
#include "match/PlayState.h"
#include "players/Player.h"
#include "powerups/BasePowerUp.h"
#include "soak/SoakMice.h"
#include "state/StateManager.h"
#include "world/EntityManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
constexpr float TopSpeed = 700.0f;
// Beyond this reach a robot that is not meant to leave turns back to the middle.
constexpr float SafeReach = 0.82f;
// Wider than SafeReach so that a charge is not broken off just before it meets a target near the
// rim.
constexpr float ChargingReach = 0.92f;

float Length(sf::Vector2f v)
{
    return std::hypot(v.x, v.y);
}

float Distance(sf::Vector2f a, sf::Vector2f b)
{
    return Length(a - b);
}

// The unit vector from one point to the other, or the zero vector when they coincide, which avoids
// a division by zero.
sf::Vector2f Towards(sf::Vector2f from, sf::Vector2f to)
{
    const float length = Distance(from, to);
    return length > 0.0f ? (to - from) / length : sf::Vector2f();
}

// Projects the point onto the line and clamps the result to the segment's ends. From 0, 0 to 10,
// 0, the point 5, 3 gives t = 0.5 and distance 3, while 14, 3 gives t = 1.4, clamped to 1, and
// distance 5 from the end. A segment without length counts as its point a.
float DistanceToSegment(sf::Vector2f point, sf::Vector2f a, sf::Vector2f b)
{
    const sf::Vector2f ab = b - a;
    const float squared = ab.x * ab.x + ab.y * ab.y;
    const float t =
        squared > 0.0f
            ? std::clamp(((point - a).x * ab.x + (point - a).y * ab.y) / squared, 0.0f, 1.0f)
            : 0.0f;
    return Distance(point, a + ab * t);
}

// Not the opposite of IsBall: a robot can be in a state that is neither, such as Exploding, so
// callers ask for the form they need.
bool IsTurret(const Player& robot)
{
    return robot.core.playerState == PlayerState::Tower ||
           robot.core.playerState == PlayerState::TowerArmed ||
           robot.core.playerState == PlayerState::TowerFiring;
}

bool IsBall(const Player& robot)
{
    return robot.core.playerState == PlayerState::Ball;
}
} // namespace

MatchBot::MatchBot(SoakMice& hands, std::mt19937& generator, ArenaShape shape, float frame)
    : mice(hands), random(generator), arena(shape), frameTime(frame)
{
}

// The order of the steps matters: jobs are handed out before they are followed, so a new job moves
// its robot in the same frame. A draw attempt bypasses the jobs altogether.
void MatchBot::Play(PlayState& state, const RoundPlan& plan, bool fresh)
{
    if (fresh)
    {
        Begin(state);
    }
    GamePlay* rules = state.GetGamePlay();
    if (!rules || rules->won || !state.GetStateManager() ||
        state.GetStateManager()->HasPendingState())
    {
        return;
    }
    if (state.Phase() != MatchPhase::Playing || rules->countdownRunning)
    {
        if (state.Phase() == MatchPhase::Playing)
        {
            SendOffInTheCountdown(plan, rules->countdown);
        }
        return;
    }
    // Reached in frames of real play alone, so the countdown does not eat into the fight time or
    // the deadlines of the jobs.
    playTime += frameTime;
    if (plan.drawAttempt)
    {
        DiveTogether();
        return;
    }
    // Due from half the fight time on, and tried again frame after frame until UnplugOneInPlay
    // finds a robot and sets the flag.
    if (plan.unplug == UnplugMoment::Match && !unplugged && playTime >= plan.fightTime * 0.5f)
    {
        UnplugOneInPlay();
    }
    if (playTime < plan.fightTime)
    {
        for (Player* robot : robots)
        {
            // A robot keeps its job until the job itself goes back to None. Indexing creates the
            // entry for a robot that has none yet.
            if (Steerable(*robot) && orders[robot].job == Job::None)
            {
                GiveFightJob(*robot);
            }
        }
    }
    else
    {
        GiveEndJobs();
    }
    for (Player* robot : robots)
    {
        if (Steerable(*robot))
        {
            Follow(*robot, orders[robot]);
        }
    }
}

std::string MatchBot::OrdersOf(const Player& robot) const
{
    // Indexed by the value of Job, so the names must stay in the order of that enum.
    static const char* const jobNames[] = {"none",    "roll about", "ram",  "shoot",
                                           "collect", "dive",       "push", "hold"};
    // Looks up with find, because this method is const and must not add an entry for a robot
    // without orders.
    const auto given = orders.find(&robot);
    if (given == orders.end())
    {
        return "no orders";
    }
    const Orders& job = given->second;
    std::ostringstream text;
    text << jobNames[static_cast<int>(job.job)];
    if (job.target)
    {
        text << " " << job.target->victoryName;
    }
    text << ", step " << job.step << (&robot == winner ? ", the winner" : "")
         << (leftHeld.count(SoakMice::MouseOf(robot)) ? ", left held" : "");
    return text.str();
}

// Forgets the previous match. The state is kept for Tokens(), which reads its entities, and
// without rules the list of robots stays empty, so the loops over it do nothing.
void MatchBot::Begin(PlayState& state)
{
    match = &state;
    robots.clear();
    if (GamePlay* rules = state.GetGamePlay())
    {
        robots = rules->Players();
    }
    orders.clear();
    leftHeld.clear();
    playTime = 0.0f;
    unplugged = false;
    endgame = false;
    winner = nullptr;
    nextDiveAt = 0.0f;
    // Buttons held when the menu ended would otherwise stay held all match.
    for (const Player* robot : robots)
    {
        const int mouse = SoakMice::MouseOf(*robot);
        if (mice.IsConnected(mouse))
        {
            mice.SetLeft(mouse, false);
            mice.SetRight(mouse, false);
        }
    }
}

void MatchBot::SendOffInTheCountdown(const RoundPlan& plan, int countdown)
{
    // Nothing moves in the countdown, but the motion waits for the robot: it rolls off
    // towards the void when the match starts, with nobody left to stop it.
    if (plan.unplug != UnplugMoment::Countdown || unplugged || countdown > 2500 ||
        robots.size() < 2)
    {
        return;
    }
    // The distribution includes both bounds, hence size minus one; the check above rules out an
    // empty list.
    Player& robot =
        *robots[std::uniform_int_distribution<std::size_t>(0, robots.size() - 1)(random)];
    const int mouse = SoakMice::MouseOf(robot);
    if (mice.IsConnected(mouse))
    {
        // The roll has to come before the unplugging, while the mouse can still move.
        mice.Roll(robot, arena.Outwards(robot.position) * TopSpeed, true);
        mice.Unplug(mouse);
    }
    unplugged = true;
}

// Takes the mouse from a random robot that is a ball, has no shooting job and no left button down,
// so it is not cut off in the middle of a click or a change of form. Without a candidate it
// returns with unplugged still false, and Play asks again in the next frame.
void MatchBot::UnplugOneInPlay()
{
    std::vector<Player*> steerable;
    std::vector<Player*> candidates;
    for (Player* robot : robots)
    {
        if (Steerable(*robot))
        {
            steerable.push_back(robot);
            if (IsBall(*robot) && orders[robot].job != Job::Shoot &&
                leftHeld.count(SoakMice::MouseOf(*robot)) == 0)
            {
                candidates.push_back(robot);
            }
        }
    }
    // Someone has to stay steerable to push the mouseless robot off.
    if (steerable.size() < 2 || candidates.empty())
    {
        return;
    }
    Player* robot =
        candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random)];
    mice.Unplug(SoakMice::MouseOf(*robot));
    // A job left behind would no longer be followed, but a Collect among them would keep its token
    // reserved and out of the others' reach.
    orders.erase(robot);
    unplugged = true;
}

// Tries the jobs in order of preference: a free token, then shooting, then a ram, and rolling
// about as the fallback. With no token, no shooter yet and the nearest robot close to the middle,
// the odds are 1/2 for shooting, 1/2 * 1/3 = 1/6 for a ram and 1/3 for rolling about.
void MatchBot::GiveFightJob(Player& robot)
{
    Orders next;
    const std::vector<const BasePowerUp*> tokens = Tokens();
    // A token named in anyone's orders counts as taken care of, so two robots do not run for the
    // same one.
    const auto fetched = [this](const BasePowerUp* token)
    {
        return std::any_of(orders.begin(), orders.end(),
                           [token](const auto& entry) { return entry.second.token == token; });
    };
    const auto unfetched = std::find_if_not(tokens.begin(), tokens.end(), fetched);
    const Player* other = NearestOther(robot);
    if (unfetched != tokens.end() && IsBall(robot))
    {
        next.job = Job::Collect;
        next.token = *unfetched;
        next.until = playTime + 4000.0f;
    }
    else if (other && !Someone(Job::Shoot) && std::uniform_int_distribution<int>(0, 1)(random))
    {
        next.job = Job::Shoot;
        next.until = playTime + 1500.0f;
    }
    else if (other && arena.Reach(other->position) < 0.45f &&
             std::uniform_int_distribution<int>(0, 2)(random) == 0)
    {
        // Chosen just for a target well inside the platform, since a ram drives it outwards and
        // the fight is not meant to end there.
        next.job = Job::Ram;
        next.target = other;
        next.until = playTime + 1500.0f;
    }
    else
    {
        next.job = Job::RollAbout;
        next.goal = InnerPoint(0.5f);
        next.until = playTime + 1500.0f;
    }
    orders[&robot] = next;
}

// Runs in each frame after the fight time and changes a job only where it no longer fits. Shooters
// finish unfolding first and a dive is not called back; among the rest the winner pushes or holds
// and the others dive one after another.
void MatchBot::GiveEndJobs()
{
    if (!endgame)
    {
        endgame = true;
        for (auto& [robot, job] : orders)
        {
            // Ends running deadlines at once: a shooter with 1000 ms left goes on to unfold in
            // this very frame.
            job.until = std::min(job.until, playTime);
        }
    }
    if (!winner || !Steerable(*winner))
    {
        winner = nullptr;
        for (const Player* robot : robots)
        {
            // Goes on replacing the choice while it is a shooter, so the first steerable robot
            // that is not shooting wins. If they all shoot, the last one is taken.
            if (Steerable(*robot) && (!winner || orders[winner].job == Job::Shoot))
            {
                winner = robot;
            }
        }
    }
    const Player* mouseless = nullptr;
    for (const Player* robot : robots)
    {
        // Still in play but without a mouse, so it cannot dive by itself and has to be pushed.
        if (InPlay(*robot) && !Steerable(*robot))
        {
            mouseless = robot;
        }
    }
    for (Player* robot : robots)
    {
        Orders& job = orders[robot];
        if (!Steerable(*robot) || job.job == Job::Shoot || job.job == Job::Dive)
        {
            continue;
        }
        if (robot == winner)
        {
            // Its job may already name the mouseless robot (a ram from the fight, or a
            // push dropped while it changed form); only a push finishes the match.
            if (mouseless && (job.job != Job::Push || job.target != mouseless))
            {
                // Assigned on a change alone: new orders in each frame would wipe chargeUntil, and
                // no charge would get beyond its first frame.
                job = Orders(Job::Push, mouseless);
            }
            else if (!mouseless && job.job != Job::Hold)
            {
                // The same care applies here, as a goal drawn anew in each frame would make the
                // robot jitter instead of holding its place.
                job = Orders(Job::Hold, nullptr, InnerPoint(0.25f));
            }
        }
        else if (playTime >= nextDiveAt)
        {
            job = Orders(Job::Dive);
            // Set inside the loop, so the robots after this one already see it and wait. It starts
            // at 0, which lets the first dive begin at once; at 20000 ms with a draw of 700 the
            // next follows from 20700 on.
            nextDiveAt = playTime + std::uniform_real_distribution<float>(300.0f, 1200.0f)(random);
        }
        else if (job.job != Job::Hold)
        {
            job = Orders(Job::Hold, nullptr, InnerPoint(0.3f));
        }
    }
}

void MatchBot::DiveTogether()
{
    // Mirror images: the same pushes, one up and one down, from places mirrored across
    // the middle, reach the void in the same frame.
    for (Player* robot : robots)
    {
        if (Steerable(*robot) && IsBall(*robot))
        {
            // Robots below the middle go down, all others up, as y grows downwards.
            const float way = robot->position.y > arena.Middle().y ? 1.0f : -1.0f;
            mice.Roll(*robot, sf::Vector2f(0.0f, way * TopSpeed), true);
        }
    }
}

// The checks come in order of urgency: let go of a button, get out of turret form, come back from
// the rim, and then the job. The first that applies uses up the frame.
void MatchBot::Follow(Player& robot, Orders& job)
{
    if (ReleaseClick(robot))
    {
        return;
    }
    // Only a shooter stays a turret; a turret cannot roll anywhere.
    if (job.job != Job::Shoot && IsTurret(robot))
    {
        Click(robot);
        return;
    }
    // A charge runs on up to the robot it pushes, which may stand close to the rim.
    const float safeReach = job.chargeUntil > playTime ? ChargingReach : SafeReach;
    // At a reach of 0.88 a charging robot carries on, while one without a charge is sent back
    // because 0.88 is above 0.82. A diver is exempt, as the void is its goal.
    if (job.job != Job::Dive && IsBall(robot) && arena.Reach(robot.position) > safeReach)
    {
        // Calls off the charge, so the lower limit holds again and the robot has to line up anew.
        job.chargeUntil = -1.0f;
        mice.RollTo(robot, arena.Middle(), 500.0f, true);
        return;
    }
    switch (job.job)
    {
    case Job::RollAbout:
    case Job::Hold:
        RollAbout(robot, job);
        break;
    case Job::Ram:
        Ram(robot, job);
        break;
    case Job::Shoot:
        Shoot(robot, job);
        break;
    case Job::Collect:
        Collect(robot, job);
        break;
    case Job::Dive:
        Dive(robot);
        break;
    case Job::Push:
        Push(robot, job);
        break;
    case Job::None:
        break;
    }
}

// Serves two jobs: RollAbout ends on arrival or at its deadline, Hold goes on steering to its goal
// until other orders replace it. While the robot is no ball, nothing is sent and the job waits.
void MatchBot::RollAbout(Player& robot, Orders& job)
{
    if (!IsBall(robot))
    {
        return;
    }
    mice.RollTo(robot, job.goal, job.job == Job::Hold ? 300.0f : 400.0f, true);
    const bool arrived = Distance(robot.position, job.goal) < 30.0f;
    if (job.job == Job::RollAbout && (arrived || playTime >= job.until))
    {
        job.job = Job::None;
    }
}

void MatchBot::Ram(Player& robot, Orders& job)
{
    const auto listed = std::find(robots.begin(), robots.end(), job.target);
    // The target is searched in the list before it is used, so a missing or null one ends the job
    // without being dereferenced; the later conditions rely on this order. Within 55 the ram
    // counts as done.
    if (listed == robots.end() || !InPlay(**listed) || playTime >= job.until || !IsBall(robot) ||
        Distance(robot.position, job.target->position) < 55.0f)
    {
        job.job = Job::None;
        return;
    }
    // Gently: a ram at full speed would throw the other into the void at once.
    mice.Roll(robot, Towards(robot.position, job.target->position) * 350.0f, true);
}

// Goes through three steps over many frames: fold, flick until the deadline, unfold. A robot
// between two forms matches neither test and is simply waited for. The deadline is read in step 1,
// so a turret that folds late still goes on to unfold properly.
void MatchBot::Shoot(Player& robot, Orders& job)
{
    switch (job.step)
    {
    case 0: // fold into a turret
        if (IsTurret(robot))
        {
            job.step = 1;
        }
        else if (IsBall(robot))
        {
            Click(robot);
        }
        break;
    case 1: // flick at the nearest robot: the first flick arms, the next one fires
        if (playTime >= job.until)
        {
            job.step = 2;
        }
        else if (IsTurret(robot))
        {
            if (const Player* target = NearestOther(robot))
            {
                mice.Flick(robot, target->position - (robot.position - robot.core.muzzleOffset));
            }
        }
        else if (IsBall(robot))
        {
            // Something has turned it back into a ball before the time was up, so it folds again.
            job.step = 0;
        }
        break;
    default: // unfold
        if (IsTurret(robot))
        {
            Click(robot);
        }
        else if (IsBall(robot))
        {
            job.job = Job::None;
        }
        break;
    }
}

void MatchBot::Collect(Player& robot, Orders& job)
{
    const std::vector<const BasePowerUp*> tokens = Tokens();
    // The stored pointer is compared with a fresh list and used after that alone, because the
    // token may have been removed since the last frame.
    const bool stillThere = std::find(tokens.begin(), tokens.end(), job.token) != tokens.end();
    if (!stillThere || playTime >= job.until || !IsBall(robot))
    {
        job.job = Job::None;
        // Clearing the pointer releases the token, so GiveFightJob can send another robot for it.
        job.token = nullptr;
        return;
    }
    mice.RollTo(robot, job.token->position, 550.0f, true);
}

void MatchBot::Dive(Player& robot)
{
    if (IsBall(robot))
    {
        // The direction is worked out again from the current position in each frame, so a robot
        // knocked aside still heads outwards. The job has no end of its own.
        mice.Roll(robot, arena.Outwards(robot.position) * TopSpeed, true);
    }
}

// Alternates between two phases: roll to a place behind the target, on its inner side, then charge
// it outwards for up to 600 ms. A charge that hits or runs out leads back to lining up, until the
// target is out of play.
void MatchBot::Push(Player& robot, Orders& job)
{
    const auto listed = std::find(robots.begin(), robots.end(), job.target);
    if (listed == robots.end() || !InPlay(**listed) || !IsBall(robot))
    {
        job.job = Job::None;
        return;
    }
    const Player& target = **listed;
    if (job.chargeUntil > playTime)
    {
        // A hit is either contact by distance or a target already moving fast, as the two may have
        // bounced apart between frames.
        const bool hit = Distance(robot.position, target.position) < 52.0f ||
                         Length(target.core.carriedVelocity) > 150.0f;
        if (!hit)
        {
            mice.Roll(robot, Towards(robot.position, target.position) * TopSpeed, true);
            return;
        }
        job.chargeUntil = -1.0f;
    }
    // Ram it from the side away from the void, going round it rather than through it.
    const sf::Vector2f out = arena.Outwards(target.position);
    // With out = 1, 0 and the target at 600, 300 this is 515, 300, from where a straight charge
    // leads away from the middle.
    const sf::Vector2f behind = target.position - out * 85.0f;
    // Near the place is not enough: leftover speed would carry the robot off the line, so it also
    // has to have slowed down.
    if (Distance(robot.position, behind) < 25.0f && Length(robot.core.carriedVelocity) < 120.0f)
    {
        job.chargeUntil = playTime + 600.0f;
        mice.Roll(robot, Towards(robot.position, target.position) * TopSpeed, true);
        return;
    }
    sf::Vector2f waypoint = behind;
    // The direct way would touch the target and push it in the wrong direction. The 85 of the
    // place behind is more than this 70, so the detour ends once the robot has come round.
    if (DistanceToSegment(target.position, robot.position, behind) < 70.0f)
    {
        // At right angles to out, and turned to the side where the robot already is, so it does
        // not cross in front of the target. With the target at 600, 300, out = 1, 0 and the robot
        // at 680, 320, the waypoint is 510, 400.
        sf::Vector2f side(-out.y, out.x);
        const sf::Vector2f fromTarget = robot.position - target.position;
        if (fromTarget.x * side.x + fromTarget.y * side.y < 0.0f)
        {
            side = -side;
        }
        waypoint = target.position + side * 100.0f - out * 90.0f;
    }
    mice.RollTo(robot, waypoint, 500.0f, true);
}

// Presses the button and notes the mouse in leftHeld; ReleaseClick lets go at the start of the
// robot's next Follow.
void MatchBot::Click(const Player& robot)
{
    const int mouse = SoakMice::MouseOf(robot);
    mice.SetLeft(mouse, true);
    leftHeld.insert(mouse);
}

bool MatchBot::ReleaseClick(const Player& robot)
{
    // A click lasts one frame: the button is read as held, and a held button turns a
    // fresh turret straight back into a ball.
    const int mouse = SoakMice::MouseOf(robot);
    // Checks and clears the note in one go, as erase returns how many entries it removed.
    if (leftHeld.erase(mouse) == 0)
    {
        return false;
    }
    mice.SetLeft(mouse, false);
    return true;
}

bool MatchBot::InPlay(const Player& robot) const
{
    return robot.Has(EntityFlags::Active) && !robot.Has(EntityFlags::NoCollide) &&
           robot.core.playerState != PlayerState::Exploding &&
           robot.core.playerState != PlayerState::Inactive;
}

// The difference to InPlay is the mouse: a robot in play that is not steerable is the mouseless
// one of the endgame.
bool MatchBot::Steerable(const Player& robot) const
{
    return InPlay(robot) && mice.IsConnected(SoakMice::MouseOf(robot));
}

bool MatchBot::Someone(Job job) const
{
    return std::any_of(orders.begin(), orders.end(),
                       [job](const auto& entry) { return entry.second.job == job; });
}

// Null when no other robot is in play, which callers must check. Of two at equal distance the
// earlier in the list is returned.
const Player* MatchBot::NearestOther(const Player& robot) const
{
    const Player* nearest = nullptr;
    for (const Player* other : robots)
    {
        if (other != &robot && InPlay(*other) &&
            (!nearest || Distance(other->position, robot.position) <
                             Distance(nearest->position, robot.position)))
        {
            nearest = other;
        }
    }
    return nearest;
}

// Built anew at each call, as tokens come and go with the entity list. Dead ones still waiting for
// removal are left out.
std::vector<const BasePowerUp*> MatchBot::Tokens() const
{
    std::vector<const BasePowerUp*> tokens;
    if (!match || !match->GetEntityManager())
    {
        return tokens;
    }
    for (const Entity* entity : match->GetEntityManager()->GetEntities())
    {
        const auto* token = dynamic_cast<const BasePowerUp*>(entity);
        if (token && token->Has(EntityFlags::Active) && !token->Has(EntityFlags::Dead))
        {
            tokens.push_back(token);
        }
    }
    return tokens;
}

sf::Vector2f MatchBot::InnerPoint(float reach)
{
    // A point of the platform no further out than `reach`, spread evenly over the area.
    const float angle = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(random);
    // The root makes up for the outer rings being larger. Without it the points would crowd in the
    // middle: a draw of 0.25 gives half the reach, and a quarter of the area does lie within half
    // the radius.
    const float radius =
        reach * std::sqrt(std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
    return arena.PointAt(radius, angle);
}
