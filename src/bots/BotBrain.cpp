#include "bots/BotBrain.h"

#include <algorithm>
#include <cmath>

namespace
{
float Length(sf::Vector2f v)
{
    return std::hypot(v.x, v.y);
}

sf::Vector2f Unit(sf::Vector2f v)
{
    const float length = Length(v);
    return length > 0.0f ? v / length : sf::Vector2f();
}

float Dot(sf::Vector2f a, sf::Vector2f b)
{
    return a.x * b.x + a.y * b.y;
}

sf::Vector2f Limited(sf::Vector2f v, float limit)
{
    const float length = Length(v);
    return length > limit ? v * (limit / length) : v;
}

sf::Vector2f Turned(sf::Vector2f v, float degrees)
{
    const float radians = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return sf::Vector2f(v.x * c - v.y * s, v.x * s + v.y * c);
}

bool Turret(PlayerState form)
{
    return form == PlayerState::Tower || form == PlayerState::TowerArmed ||
           form == PlayerState::TowerFiring;
}

// The speed at which a ball heads for a goal: full speed far away, slowing close by.
sf::Vector2f Towards(sf::Vector2f from, sf::Vector2f goal, float topSpeed)
{
    constexpr float SlowingPerUnit = 4.0f;
    const sf::Vector2f way = goal - from;
    const float distance = Length(way);
    return distance < 1.0f ? sf::Vector2f()
                           : way * (std::min(topSpeed, distance * SlowingPerUnit) / distance);
}

// Bullets leave the turret this far above its middle, at this speed (view units per ms).
const sf::Vector2f Muzzle(0.0f, -50.0f);
constexpr float BulletSpeed = 0.8f;
constexpr float ShootingRange = 650.0f;
constexpr float CloseQuarters = 180.0f; // nearer than this, a turret is a sitting duck
constexpr float FetchRange = 600.0f;
constexpr float WeightWorthAShot = 50.0f;
constexpr float RethinkCharging = 1000.0f; // ms
// After this long without a robot falling the bots grow bolder, over the next while, until
// they roam as far out as they dare and go this much further before turning back.
constexpr float QuietSpell = 20000.0f;  // ms
constexpr float GrowingBold = 40000.0f; // ms
constexpr float BoldestStep = 0.1f;
constexpr float YardSpeed = 260.0f;
constexpr float GivingWay = 170.0f;       // how near another robot in the yard may come
constexpr float ClickPatience = 1500.0f;  // ms to wait for a click to show before another
constexpr float BlockedPatience = 800.0f; // ms pushing without moving before going round
constexpr float BlockedDetour = 1500.0f;  // ms on a new way before the next plan
} // namespace

BotBrain::BotBrain(BotLevel botLevel, float delay, unsigned seed)
    : level(std::move(botLevel)), thinkingDelay(delay), random(seed)
{
}

BotHand BotBrain::InYard(const BotSight& seen, const RobotSeen* own, const BotYard& yard,
                         const BotHandling& handling, float frameTime)
{
    sinceClick += frameTime;
    if (!own)
    {
        // A sideways push brings the robot in, as it does for a person.
        joinPush = -joinPush;
        return BotHand{joinPush, 0, false, false};
    }
    const Expected now{own->position, own->velocity};
    untilNextPlan -= frameTime;
    const sf::Vector2f way = goal - now.position;
    if (untilNextPlan <= 0.0f || Length(way) < 40.0f || !yard.playground.contains(goal))
    {
        goal = NewYardGoal(now.position, yard);
        untilNextPlan = 4000.0f;
    }
    sf::Vector2f wanted = Towards(now.position, goal, YardSpeed);
    // People steer their robots about the yard and onto the box: the bot gives way.
    sf::Vector2f away;
    for (const RobotSeen& other : seen.robots)
    {
        const sf::Vector2f between = now.position - other.position;
        if (other.playerNumber != own->playerNumber && Length(between) < GivingWay)
        {
            away += Unit(between) * (1.0f - Length(between) / GivingWay);
        }
    }
    if (Length(away) > 0.0f)
    {
        wanted = Unit(Unit(wanted) + away * 3.0f) * YardSpeed;
    }
    // Pushed near the box by someone else: out of its way first.
    sf::FloatRect keepOff = yard.startBox;
    keepOff.left -= 90.0f;
    keepOff.top -= 90.0f;
    keepOff.width += 180.0f;
    keepOff.height += 180.0f;
    if (keepOff.contains(now.position))
    {
        const sf::Vector2f middle(yard.startBox.left + yard.startBox.width / 2.0f,
                                  yard.startBox.top + yard.startBox.height / 2.0f);
        wanted = Unit(now.position - middle) * YardSpeed;
    }
    BotHand hand = Roll(wanted, now, handling);
    KeepAwake(hand, frameTime);
    return hand;
}

sf::Vector2f BotBrain::NewYardGoal(sf::Vector2f from, const BotYard& yard)
{
    constexpr float Inset = 70.0f;
    std::uniform_real_distribution<float> across(
        yard.playground.left + Inset, yard.playground.left + yard.playground.width - Inset);
    std::uniform_real_distribution<float> down(
        yard.playground.top + Inset, yard.playground.top + yard.playground.height - Inset);
    sf::FloatRect keepOff = yard.startBox;
    keepOff.left -= 110.0f;
    keepOff.top -= 110.0f;
    keepOff.width += 220.0f;
    keepOff.height += 220.0f;
    sf::Vector2f candidate = from;
    for (int attempt = 0; attempt < 12; ++attempt)
    {
        candidate = sf::Vector2f(across(random), down(random));
        // The way there must not cross the box either: checked at a few points along it.
        bool clear = true;
        for (float share = 0.0f; share <= 1.0f && clear; share += 0.125f)
        {
            clear = !keepOff.contains(from + (candidate - from) * share);
        }
        if (clear)
        {
            return candidate;
        }
    }
    // Boxed in: along the bottom, where the robots join.
    return sf::Vector2f(across(random), yard.playground.top + yard.playground.height - Inset);
}

void BotBrain::KeepAwake(BotHand& hand, float frameTime)
{
    sinceMoved = (hand.dx != 0 || hand.dy != 0) ? 0.0f : sinceMoved + frameTime;
    // A robot whose mouse rests for five seconds leaves the menu: a twitch now and then.
    if (sinceMoved > 1000.0f)
    {
        joinPush = -joinPush;
        hand.dy = joinPush > 0 ? 1 : -1;
        sinceMoved = 0.0f;
    }
}

BotHand BotBrain::InArena(const BotSight& seen, const RobotSeen* own, float lag,
                          const BotHandling& handling, const ArenaShape& arena, float frameTime)
{
    sinceClick += frameTime;
    untilNextFlick -= frameTime;
    if (!own || !own->InPlay())
    {
        Remember({});
        return BotHand{};
    }
    untilNextPlan -= frameTime;
    planAge += frameTime;
    CountQuietTime(seen, frameTime);
    if (untilNextPlan <= 0.0f)
    {
        ChoosePlan(seen, *own, arena);
        std::uniform_real_distribution<float> jitter(0.75f, 1.25f);
        untilNextPlan = thinkingDelay * jitter(random);
    }
    if (plan == Plan::Shoot)
    {
        return Shoot(seen, *own, handling);
    }
    if (Turret(own->form) || own->form == PlayerState::BallToTower)
    {
        Remember({});
        return Click(*own);
    }
    if (own->form != PlayerState::Ball)
    {
        Remember({});
        return BotHand{};
    }
    const Expected now = Expect(*own, lag, handling, frameTime);
    BotHand hand = Roll(WantedVelocity(seen, *own, now, handling, arena), now, handling);
    hand.right = charge;
    if (Blocked(*own, hand, frameTime))
    {
        // Up against a crate or a rail: somewhere else for a while.
        plan = Plan::Roam;
        goal = RoamingGoal(arena, own->position);
        untilNextPlan = BlockedDetour;
    }
    return hand;
}

bool BotBrain::Blocked(const RobotSeen& own, const BotHand& hand, float frameTime)
{
    const float pushed =
        Length(sf::Vector2f(static_cast<float>(hand.dx), static_cast<float>(hand.dy)));
    const bool stalled = Length(own.velocity) < 40.0f && pushed >= level.handSpeed * 0.5f;
    blockedFor = stalled ? blockedFor + frameTime : 0.0f;
    if (blockedFor < BlockedPatience)
    {
        return false;
    }
    blockedFor = 0.0f;
    return true;
}

void BotBrain::ChoosePlan(const BotSight& seen, const RobotSeen& own, const ArenaShape& arena)
{
    const Plan before = plan;
    if (plan == Plan::Shoot && Target(seen) && shotsLeft > 0 && planAge < 4000.0f)
    {
        return; // a volley is finished before anything else
    }
    if (const RobotSeen* victim = PushableTarget(seen, own, arena))
    {
        plan = Plan::Ram;
        target = victim->playerNumber;
    }
    else if (const RobotSeen* mark = TooClose(seen, own) ? nullptr : ShootingTarget(seen, own))
    {
        plan = Plan::Shoot;
        target = mark->playerNumber;
        shotsLeft = 2;
    }
    else
    {
        Wander(seen, own, arena, before == Plan::Roam);
    }
    // Whether to gain weight is weighed again with every new plan, and now and then in a
    // long one.
    if (plan != before || planAge > RethinkCharging)
    {
        planAge = 0.0f;
        std::uniform_real_distribution<float> chance(0.0f, 1.0f);
        charge = chance(random) < level.charging;
    }
}

void BotBrain::Wander(const BotSight& seen, const RobotSeen& own, const ArenaShape& arena,
                      bool roaming)
{
    plan = Plan::Roam;
    const sf::Vector2f* nearest = nullptr;
    for (const sf::Vector2f& powerUp : seen.powerUps)
    {
        if (arena.Reach(powerUp) < level.edgeMargin &&
            Length(powerUp - own.position) < FetchRange &&
            (!nearest || Length(powerUp - own.position) < Length(*nearest - own.position)))
        {
            nearest = &powerUp;
        }
    }
    if (nearest)
    {
        plan = Plan::Fetch;
        goal = *nearest;
    }
    else if (!roaming || Length(goal - own.position) < 60.0f)
    {
        goal = RoamingGoal(arena, own.position);
    }
}

sf::Vector2f BotBrain::RoamingGoal(const ArenaShape& arena, sf::Vector2f from)
{
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    // A long quiet spell draws the roaming out towards the rim, where rams decide.
    const float reach = 0.35f + (level.edgeMargin - 0.35f) * Boldness();
    // Across a hole or to another island the way runs over the void: another goal.
    constexpr int Tries = 8;
    sf::Vector2f goalThere = from;
    for (int attempt = 0; attempt < Tries; ++attempt)
    {
        const float share = chance(random);
        goalThere = arena.PointWithin(reach, share, chance(random));
        if (arena.ClearWay(from, goalThere, level.edgeMargin))
        {
            return goalThere;
        }
    }
    return from + arena.Inwards(from) * 120.0f;
}

float BotBrain::Boldness() const
{
    return std::clamp((sinceFall - QuietSpell) / GrowingBold, 0.0f, 1.0f);
}

void BotBrain::CountQuietTime(const BotSight& seen, float frameTime)
{
    const auto inPlay = static_cast<int>(std::count_if(
        seen.robots.begin(), seen.robots.end(), [](const RobotSeen& r) { return r.InPlay(); }));
    sinceFall = inPlay < robotsInPlay ? 0.0f : sinceFall + frameTime;
    robotsInPlay = inPlay;
}

const RobotSeen* BotBrain::TooClose(const BotSight& seen, const RobotSeen& own) const
{
    for (const RobotSeen& other : seen.robots)
    {
        if (other.playerNumber != own.playerNumber && other.InPlay() &&
            Length(other.position - own.position) < CloseQuarters)
        {
            return &other;
        }
    }
    return nullptr;
}

const RobotSeen* BotBrain::PushableTarget(const BotSight& seen, const RobotSeen& own,
                                          const ArenaShape& arena) const
{
    const RobotSeen* best = nullptr;
    float bestScore = -1.0e9f;
    for (const RobotSeen& other : seen.robots)
    {
        // Against an equal weight a ram only swaps the speeds: heavier it must be.
        if (other.playerNumber == own.playerNumber || !other.InPlay() ||
            own.energy <= other.energy * level.pushAdvantage)
        {
            continue;
        }
        // The nearer the rim and the nearer to us, the better.
        const float score =
            arena.Reach(other.position) - Length(other.position - own.position) / 1500.0f;
        if (score > bestScore)
        {
            bestScore = score;
            best = &other;
        }
    }
    return best;
}

const RobotSeen* BotBrain::ShootingTarget(const BotSight& seen, const RobotSeen& own) const
{
    const RobotSeen* best = nullptr;
    for (const RobotSeen& other : seen.robots)
    {
        const float distance = Length(other.position - own.position);
        if (other.playerNumber == own.playerNumber || !other.InPlay())
        {
            continue;
        }
        // A hit leaves a robot no heavier than it started: worth a shot only at a robot
        // that charged far beyond that and that we cannot push.
        const bool worthIt = other.energy > WeightWorthAShot && other.energy >= own.energy * 0.9f;
        if (worthIt && distance < ShootingRange && (!best || other.energy > best->energy))
        {
            best = &other;
        }
    }
    return best;
}

const RobotSeen* BotBrain::Target(const BotSight& seen) const
{
    for (const RobotSeen& other : seen.robots)
    {
        if (other.playerNumber == target && other.InPlay())
        {
            return &other;
        }
    }
    return nullptr;
}

BotBrain::Expected BotBrain::Expect(const RobotSeen& own, float lag, const BotHandling& handling,
                                    float frameTime) const
{
    Expected now{own.position, own.velocity};
    const auto frames =
        std::min(pushes.size(), static_cast<std::size_t>(std::lround(lag / frameTime)));
    for (auto push = pushes.end() - static_cast<std::ptrdiff_t>(frames); push != pushes.end();
         ++push)
    {
        now.velocity =
            Limited(now.velocity * (1.0f - handling.deceleration) + *push, handling.maxSpeed);
        now.position += now.velocity * (frameTime / 1000.0f);
    }
    return now;
}

sf::Vector2f BotBrain::WantedVelocity(const BotSight& seen, const RobotSeen& own,
                                      const Expected& now, const BotHandling& handling,
                                      const ArenaShape& arena) const
{
    const RobotSeen* victim = plan == Plan::Ram ? Target(seen) : nullptr;
    // Out near the rim only to push someone over it.
    float limit = level.edgeMargin + BoldestStep * Boldness();
    if (victim && Length(victim->position - now.position) < 160.0f &&
        arena.Reach(victim->position) > arena.Reach(now.position))
    {
        limit = std::min(0.92f, limit + 0.15f);
    }
    const float stopping =
        Length(now.velocity) / (level.handSpeed * handling.acceleration * 100.0f);
    const sf::Vector2f ahead = now.position + now.velocity * (0.1f + stopping);
    if (arena.Reach(now.position) > limit || arena.Reach(ahead) > limit)
    {
        return arena.Inwards(now.position) * handling.maxSpeed;
    }
    sf::Vector2f wanted;
    if (level.dodges && Dodge(seen, own, now, handling, arena, wanted))
    {
        return wanted;
    }
    if (victim)
    {
        return RamVelocity(*victim, now, handling, arena);
    }
    return Towards(now.position, goal, handling.maxSpeed);
}

bool BotBrain::Dodge(const BotSight& seen, const RobotSeen& own, const Expected& now,
                     const BotHandling& handling, const ArenaShape& arena,
                     sf::Vector2f& wanted) const
{
    for (const BulletSeen& bullet : seen.bullets)
    {
        const float speed = Dot(bullet.velocity, bullet.velocity);
        if (bullet.shooter == own.playerNumber || speed <= 0.0f)
        {
            continue;
        }
        const sf::Vector2f from = now.position - bullet.position;
        const float when = Dot(from, bullet.velocity) / speed; // ms to the closest point
        const sf::Vector2f miss = from - bullet.velocity * when;
        if (when <= 0.0f || when > 600.0f || Length(miss) > 60.0f)
        {
            continue;
        }
        // Further off the bullet's line on the side the robot is on; from right on it,
        // towards the middle.
        sf::Vector2f aside = Unit(sf::Vector2f(-bullet.velocity.y, bullet.velocity.x));
        const sf::Vector2f away = Length(miss) > 2.0f ? miss : arena.Inwards(now.position);
        if (Dot(aside, away) < 0.0f)
        {
            aside = -aside;
        }
        wanted = aside * handling.maxSpeed;
        return true;
    }
    return false;
}

sf::Vector2f BotBrain::RamVelocity(const RobotSeen& victim, const Expected& now,
                                   const BotHandling& handling, const ArenaShape& arena) const
{
    const float distance = Length(victim.position - now.position);
    const sf::Vector2f there = victim.position + victim.velocity * (distance / handling.maxSpeed);
    const sf::Vector2f out = arena.Outwards(there);
    // From the inner side the hit sends it over the rim; from elsewhere go round first.
    const sf::Vector2f behind = there - out * 140.0f;
    const sf::Vector2f toVictim = Unit(there - now.position);
    if (Dot(toVictim, out) > 0.7f)
    {
        return toVictim * handling.maxSpeed;
    }
    return Towards(now.position, behind, handling.maxSpeed);
}

BotHand BotBrain::Roll(sf::Vector2f wanted, const Expected& now, const BotHandling& handling)
{
    const float push = std::max(handling.acceleration, 0.001f);
    const sf::Vector2f expected = now.velocity * (1.0f - handling.deceleration);
    const sf::Vector2f counts = Limited((wanted - expected) / push, level.handSpeed);
    BotHand hand;
    hand.dx = static_cast<int>(std::lround(counts.x));
    hand.dy = static_cast<int>(std::lround(counts.y));
    Remember(sf::Vector2f(static_cast<float>(hand.dx), static_cast<float>(hand.dy)) * push);
    return hand;
}

BotHand BotBrain::Shoot(const BotSight& seen, const RobotSeen& own, const BotHandling& handling)
{
    Remember({});
    const RobotSeen* mark = Target(seen);
    if (!mark || shotsLeft <= 0)
    {
        plan = Plan::Roam;
        untilNextPlan = 0.0f;
        return Turret(own.form) ? Click(own) : BotHand{};
    }
    if (own.form == PlayerState::Ball)
    {
        return Click(own);
    }
    if ((own.form != PlayerState::Tower && own.form != PlayerState::TowerArmed) ||
        untilNextFlick > 0.0f)
    {
        return BotHand{};
    }
    // Where the mark will be when the bullet gets there, give or take the bot's aim.
    const sf::Vector2f muzzle = own.position + Muzzle;
    const float flight = Length(mark->position - muzzle) / BulletSpeed;
    const sf::Vector2f there = mark->position + mark->velocity * (flight / 1000.0f);
    std::uniform_real_distribution<float> astray(-level.aimError, level.aimError);
    const sf::Vector2f flick = Flick(Turned(there - muzzle, astray(random)), handling);
    if (own.form == PlayerState::TowerArmed)
    {
        --shotsLeft;
    }
    // A hand flicks again only after it has seen what the last flick did.
    untilNextFlick = std::max(60.0f, level.reactionTime * 0.5f);
    return BotHand{static_cast<int>(flick.x), static_cast<int>(flick.y), false, false};
}

sf::Vector2f BotBrain::Flick(sf::Vector2f direction, const BotHandling& handling)
{
    return Unit(direction) * (static_cast<float>(handling.shootThreshold) * FlickFactor + 1.0f);
}

BotHand BotBrain::Click(const RobotSeen& own)
{
    if (leftHeld)
    {
        leftHeld = false;
        return BotHand{};
    }
    // A click shows only after the bot's reaction time and the fold: wait for it.
    if (own.form == formAtClick && sinceClick < ClickPatience)
    {
        return BotHand{};
    }
    if (own.form == PlayerState::BallToTower || own.form == PlayerState::TowerToBall)
    {
        return BotHand{};
    }
    leftHeld = true;
    formAtClick = own.form;
    sinceClick = 0.0f;
    return BotHand{0, 0, true, false};
}

void BotBrain::Remember(sf::Vector2f push)
{
    pushes.push_back(push);
    constexpr std::size_t Longest = 128;
    while (pushes.size() > Longest)
    {
        pushes.pop_front();
    }
}
