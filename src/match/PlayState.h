#pragma once

#include "Core/GameMusic.h"
#include "Core/SpriteBatch.h"
#include "gui/Backdrop.h"
#include "input/MouseState.h"
#include "match/MatchPhase.h"
#include "state/BaseState.h"

#include <memory>
#include <vector>

class BotTeam;
class GamePlay;
class GuiText;
class Player;
class PowerUpSpawner;

// One match: the arena with its walls, decals and power-ups, a copy of every robot that
// joined in the menu, and the match rules. A start delay, the match, and two seconds
// after the winner is named it asks for a fresh start menu. A demo match is played by
// bots alone and ends the moment a person touches a mouse, a gamepad or a key.
class PlayState : public BaseState
{
public:
    // The menu's robots are only read (copied) during Init, while the menu still exists.
    // `bots` (not owned, may be none) play their robots; `demo`: nobody else plays.
    explicit PlayState(std::vector<Player*> joinedPlayers, BotTeam* bots = nullptr,
                       bool demo = false);
    ~PlayState() override;

    void Init() override;
    void Cleanup() override;
    void Update(float frameTime) override;
    void Draw(float frameTime) override;
    // In a demo, any key or click ends it.
    void HandleEvent(const sf::Event& event) override;
    bool IsDemo() const { return demo; }
    GamePlay* GetGamePlay() const { return gamePlay.get(); }

    MatchPhase Phase() const { return phase; }
    float PhaseTimer() const { return phaseTimer; }
    PowerUpSpawner* GetSpawner() const { return spawner.get(); }

    static constexpr float EndDelay = 2000.0f; // milliseconds from the winner to the menu

private:
    void CopyJoinedPlayers();
    void StartPlayers();
    void StepPhase(float frameTime);
    void WatchBots();
    // Floor markings that never change are painted into the backdrop instead of being
    // drawn on every frame.
    void PaintStillDecalsOnTheFloor();
    void WatchForPeople();
    void EndDemo();

    // A person's controller as the demo found it.
    struct Untouched
    {
        const MouseState* mouse; // the input manager's record, as it is now
        MouseState noted;        // as the demo found it
    };

    std::vector<Player*> joinedPlayers; // the menu's robots; not owned
    Backdrop background;
    bool decalsOnTheFloor = false; // painted into the backdrop once, as none of them moves
    SpriteBatch batch;             // decals, entities and GUI: a couple of hundred sprites a frame
    GameMusic music;
    float phaseTimer = 0.0f;
    std::unique_ptr<PowerUpSpawner> spawner;
    std::unique_ptr<GamePlay> gamePlay;
    MatchPhase phase = MatchPhase::Starting;
    BotTeam* bots;
    bool demo;
    std::vector<Untouched> people; // in a demo: every controller but the bots'
    int notedControllers = 0;      // the controllers looked at for `people` so far
    std::unique_ptr<GuiText> demoHint;
};
