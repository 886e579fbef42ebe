/*
 * Runs the bots as mice plugged into a backend that the input manager owns. A state first names
 * the entities to watch, as a yard or an arena; Think then adds a sight of them to a short
 * history, asks each bot's brain for a move and presses it on that bot's device. Player-added and
 * demo bots share one list, told apart by a flag. Without watched entities Think does nothing.
 */
#include "bots/BotTeam.h"

#include "bots/BotBackend.h"
#include "input/InputManager.h"
#include "players/Player.h"

#include <algorithm>

// The next level is copied from the member, as the parameter has been moved from by then;
// `settings` must stay declared before `nextLevel`.
BotTeam::BotTeam(InputManager& inputManager, BotSettings botSettings, unsigned seed)
    : input(inputManager), settings(std::move(botSettings)), nextLevel(settings.level), seeds(seed)
{
    // The plain pointer is taken before ownership moves to the input manager, so that manager must
    // outlive the team's use of it.
    auto source = std::make_unique<BotBackend>();
    backend = source.get();
    input.AddSource(std::move(source));
}

BotTeam::~BotTeam() = default;

bool BotTeam::Add()
{
    return Add(nextLevel);
}

bool BotTeam::Add(const std::string& levelName)
{
    return Plug(levelName, false);
}

bool BotTeam::Plug(const std::string& levelName, bool demo)
{
    // Both kinds of bot count towards the limit. With 7 seats taken a player's bot is refused,
    // while a demo bot may still take the eighth.
    if (SeatsTaken() >= BotSettings::MostBots + (demo ? 1 : 0))
    {
        return false;
    }
    const BotLevel& level = settings.Level(levelName);
    // Named after the level found, which differs from the one asked for when that is unknown.
    std::string name = FreeName(level.name);
    const int device = backend->Plug(name);
    bots.push_back(Bot{device, std::move(name),
                       BotBrain(level, settings.thinkingDelay, static_cast<unsigned>(seeds())),
                       demo});
    return true;
}

std::string BotTeam::FreeName(const std::string& levelName) const
{
    for (int number = 1;; ++number)
    {
        // The lowest free number is taken whatever the level: beside bots 1 and 3 a new one
        // becomes 2. The bracket in the prefix keeps "Bot 1" from matching "Bot 10".
        const std::string prefix = "Bot " + std::to_string(number) + " (";
        const bool taken =
            std::any_of(bots.begin(), bots.end(),
                        [&prefix](const Bot& bot) { return bot.name.rfind(prefix, 0) == 0; });
        if (!taken)
        {
            return prefix + levelName + ")";
        }
    }
}

bool BotTeam::RemoveLast()
{
    for (std::size_t index = bots.size(); index > 0; --index)
    {
        if (!bots[index - 1].demo)
        {
            Unplug(index - 1);
            return true;
        }
    }
    return false;
}

void BotTeam::Unplug(std::size_t index)
{
    // The device number is read from the entry, so this comes before the erase.
    backend->Unplug(bots[index].device);
    bots.erase(bots.begin() + static_cast<std::ptrdiff_t>(index));
}

void BotTeam::ChangeLevelOfNext()
{
    nextLevel = settings.NextLevel(nextLevel);
}

int BotTeam::Count() const
{
    return static_cast<int>(
        std::count_if(bots.begin(), bots.end(), [](const Bot& bot) { return !bot.demo; }));
}

int BotTeam::DemoCount() const
{
    return static_cast<int>(bots.size()) - Count();
}

int BotTeam::SeatsTaken() const
{
    return static_cast<int>(bots.size());
}

void BotTeam::AddDemoBots()
{
    // A mixed field, so that the demo shows every level.
    for (int n = DemoCount(); n < settings.demoBots; ++n)
    {
        const auto& levels = settings.Levels();
        // Four demo bots play at easy, normal, hard and easy. Counting from those already there, a
        // second call only fills up what is lacking.
        Plug(levels[static_cast<std::size_t>(n) % levels.size()].name, true);
    }
}

void BotTeam::DismissDemoBots()
{
    // Going backwards, an erase shifts only entries already looked at.
    for (std::size_t index = bots.size(); index > 0; --index)
    {
        if (bots[index - 1].demo)
        {
            Unplug(index - 1);
        }
    }
}

bool BotTeam::Steers(const MouseState* mouse) const
{
    // A bot not yet taken in has a null record, which a null `mouse` would otherwise match.
    return mouse && std::any_of(bots.begin(), bots.end(),
                                [this, mouse](const Bot& bot) { return RecordOf(bot) == mouse; });
}

void BotTeam::WatchYard(const EntityManager& entities, BotYard botYard)
{
    // Dropping the old sights keeps slow bots from reacting to the previous state, and clearing
    // both places leaves just one of yard and arena set.
    Forget();
    watched = &entities;
    yard = botYard;
}

void BotTeam::WatchArena(const EntityManager& entities, ArenaShape shape)
{
    Forget();
    watched = &entities;
    arena = shape;
}

void BotTeam::StopWatching(const EntityManager& entities)
{
    if (watched == &entities)
    {
        Forget();
    }
}

void BotTeam::Forget()
{
    watched = nullptr;
    yard.reset();
    arena.reset();
    sights.clear();
}

void BotTeam::Think(float frameTime)
{
    if (!watched || bots.empty())
    {
        return;
    }
    sights.push_back(
        BotSight::Look(*watched, sights.empty() ? nullptr : &sights.back(), frameTime));
    // Slow eyes see the screen as it was up to a second ago.
    while (sights.size() > 1 && sights.back().time - sights.front().time > 1000.0f)
    {
        sights.pop_front();
    }
    for (Bot& bot : bots)
    {
        const MouseState* record = RecordOf(bot);
        if (!record)
        {
            continue; // the game takes its mouse in with the next events
        }
        const BotSight& now = sights.back();
        const RobotSeen* own = now.RobotOf(record);
        // Handling comes from the newest sight even in the arena, where the brain otherwise gets a
        // delayed one together with its age.
        const BotHandling handling = HandlingOf(own);
        if (yard)
        {
            backend->Press(bot.device, bot.brain.InYard(now, own, *yard, handling, frameTime));
            continue;
        }
        const BotSight& seen = SeenBy(bot);
        backend->Press(bot.device,
                       bot.brain.InArena(seen, seen.RobotOf(record), now.time - seen.time, handling,
                                         *arena, frameTime));
    }
}

MouseState* BotTeam::RecordOf(const Bot& bot) const
{
    return input.GetMouse(input.NumberOf(*backend, bot.device));
}

const BotSight& BotTeam::SeenBy(const Bot& bot) const
{
    // Picks the oldest sight no older than the reaction time. With sights at 300, 350 and 400 and
    // a reaction of 120, the limit is 280 and the one at 300 is used. While the history is still
    // shorter than the reaction time, its first sight serves. `sights` must not be empty.
    const float seenAt = sights.back().time - bot.brain.Level().reactionTime;
    for (const BotSight& sight : sights)
    {
        if (sight.time >= seenAt)
        {
            return sight;
        }
    }
    return sights.back();
}

BotHandling BotTeam::HandlingOf(const RobotSeen* seen)
{
    // How the robot answers the hand: its definition and the speed bonus it picked up.
    BotHandling handling;
    if (seen && seen->robot)
    {
        const Robot& core = seen->robot->core;
        // The bonus raises acceleration alone; top speed is passed on as it is. An unseen robot
        // gets the default handling.
        handling.acceleration = core.acceleration * core.speedFactor;
        handling.deceleration = core.deceleration;
        handling.maxSpeed = core.maxSpeed;
        handling.shootThreshold = core.shootThreshold;
    }
    return handling;
}
