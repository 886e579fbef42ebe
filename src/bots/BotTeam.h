#pragma once

#include "bots/ArenaShape.h"
#include "bots/BotBrain.h"
#include "bots/BotSettings.h"
#include "bots/BotSight.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BotBackend;
class EntityManager;
class InputManager;
struct MouseState;

// The computer players. Each bot is a mouse of the bots' own source in the input
// manager, so its robot joins, plays and leaves as a person's does; once a frame the team
// looks at the screen and every bot's hand does what its brain says.
class BotTeam
{
public:
    // Adds the bots' source to `input`, which must not have been started yet.
    BotTeam(InputManager& input, BotSettings settings, unsigned seed);
    ~BotTeam();
    BotTeam(const BotTeam&) = delete;
    BotTeam& operator=(const BotTeam&) = delete;

    // Plugs in a bot of the level chosen for new bots; false when every seat is taken.
    bool Add();
    bool Add(const std::string& levelName);
    // Unplugs the bot added last (demo bots aside); false when there is none.
    bool RemoveLast();
    // The level the next bot plays at, and the next level in turn.
    const std::string& LevelOfNext() const { return nextLevel; }
    void ChangeLevelOfNext();
    // The bots a player added (demo bots aside).
    int Count() const;

    // The demo: bots that play on their own while nobody plays, and leave again.
    void AddDemoBots();
    void DismissDemoBots();
    int DemoCount() const;

    // Whether `mouse` is a bot's record.
    bool Steers(const MouseState* mouse) const;

    // Where the bots play from now on: the menu's yard or the match's arena, whose
    // robots and bullets are the entities of `entities`.
    void WatchYard(const EntityManager& entities, BotYard yard);
    void WatchArena(const EntityManager& entities, ArenaShape arena);
    // Stops looking at `entities`. The next state starts before the last one ends, so a
    // state that ends leaves alone what its successor set up.
    void StopWatching(const EntityManager& entities);

    // One frame: looks at the screen and queues what every bot's hand does.
    void Think(float frameTime);

    const BotSettings& Settings() const { return settings; }

private:
    struct Bot
    {
        int device = 0;
        std::string name;
        BotBrain brain;
        bool demo = false;
    };

    bool Plug(const std::string& levelName, bool demo);
    void Forget();
    void Unplug(std::size_t index);
    std::string FreeName(const std::string& levelName) const;
    MouseState* RecordOf(const Bot& bot) const;
    const BotSight& SeenBy(const Bot& bot) const;
    static BotHandling HandlingOf(const RobotSeen* own);
    int SeatsTaken() const;

    InputManager& input;
    BotBackend* backend; // owned by the input manager
    BotSettings settings;
    std::string nextLevel;
    std::mt19937 seeds;
    std::vector<Bot> bots; // in the order they were added
    const EntityManager* watched = nullptr;
    std::optional<BotYard> yard;
    std::optional<ArenaShape> arena;
    std::deque<BotSight> sights; // the last second, newest last
};
