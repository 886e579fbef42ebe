#pragma once

#include "Core/GameMusic.h"
#include "Core/SpriteBatch.h"
#include "gui/Backdrop.h"
#include "gui/NoticeBoard.h"
#include "gui/PauseScreen.h"
#include "gui/StandingsLine.h"
#include "input/MouseState.h"
#include "match/MatchPause.h"
#include "match/MatchPhase.h"
#include "replay/Recording.h"
#include "state/BaseState.h"

#include <SFML/Window/Keyboard.hpp>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class BotTeam;
class ControllerWatch;
class InputManager;
class MatchReplay;
class ReplayRecorder;
class ReplayShelf;
class SecondsClock;
class GamePlay;
class GuiText;
class Player;
class PowerUpSpawner;
class Scoreboard;
class ArenaChoice;

// One match: the arena with its walls, decals and power-ups, a copy of every robot that
// joined in the menu, and the match rules. A start delay, the match, and two seconds
// after the winner is named it asks for a fresh start menu. A demo match is played by
// bots alone and ends the moment a person touches a mouse, a gamepad or a key. Every
// other match is recorded onto the replay shelf; a replay plays a recorded match again.
// A match that is neither counts on the scoreboard, and can be paused: P, a pad's Start or
// a person's middle button stops it, and the next press goes on after a countdown.
class PlayState : public BaseState
{
public:
    // The menu's robots are only read (copied) during Init, while the menu still exists.
    // `bots` (not owned, may be none) play their robots; `demo`: nobody else plays.
    // `shelf` (not owned, may be none) keeps the match once it is over; `scores` (not owned,
    // may be none) counts its win; `arenas` (not owned, may be none: the first arena) says
    // where it is played and hears when it has been.
    explicit PlayState(std::vector<Player*> joinedPlayers, BotTeam* bots = nullptr,
                       bool demo = false, const ReplayShelf* shelf = nullptr,
                       Scoreboard* scores = nullptr, ArenaChoice* arenas = nullptr);
    // Plays `replay`: Space pauses, the right arrow runs it four times as fast and back,
    // Escape ends it.
    explicit PlayState(std::unique_ptr<MatchReplay> replay);
    ~PlayState() override;

    void Init() override;
    void Cleanup() override;
    void Update(float frameTime) override;
    void Draw(float frameTime) override;
    // In a demo, any key or click ends it; a replay has its own keys.
    void HandleEvent(const sf::Event& event) override;
    bool OwnsEscape() const override { return replay != nullptr; }
    bool IsDemo() const { return demo; }
    GamePlay* GetGamePlay() const { return gamePlay.get(); }
    // The words on screen for a moment: controllers plugged in or pulled out.
    std::vector<std::string> NoticesShown() const { return notices.Shown(); }

    // The section of the level file the match is played on.
    const std::string& Arena() const { return arena; }
    MatchPhase Phase() const { return phase; }
    float PhaseTimer() const { return phaseTimer; }
    PowerUpSpawner* GetSpawner() const { return spawner.get(); }
    const MatchPause& Pause() const { return pause; }
    // The scores shown under the victory; none before, and when the match counts for none.
    const StandingsLine* Standings() const { return standings.get(); }
    // Steps played so far.
    std::uint64_t Steps() const { return steps; }
    // The hash of the robots' places, velocities and energies that replays are checked by.
    std::uint64_t StateHash() const;

    static constexpr float EndDelay = 2000.0f; // milliseconds from the winner to the menu
    // A series' winner is cheered for longer before the menu.
    static constexpr float SeriesEndDelay = 5000.0f;
    // The music's share of its volume while the match is paused.
    static constexpr float PausedMusicShare = 0.3f;

private:
    void CopyJoinedPlayers(const std::vector<Player*>& menuRobots);
    LineUpEntry LineUpOf(const Player& robot) const;
    InputManager& Controllers() const;
    SecondsClock& MatchClock() const;
    void KeepRecording();
    void CheckStep();
    void HandleReplayKey(const sf::Event& event);
    // The match is over: on to the start menu, or out of a replay.
    void Leave();
    void StartPlayers();
    void DrawMarks();
    void AnnounceControllersComingAndGoing();
    int ControllerOf(const Player& robot) const;
    // The match is decided: the scoreboard counts it and the standings show it.
    void CountTheMatch();
    // Takes the pause buttons pressed since the last step; true when the match's step runs.
    bool WatchThePause(float frameTime);
    void PressPause();
    void StandStill();
    void GoOn();
    void KeepMusicVolume();
    void StepPhase(float frameTime);
    std::string ChosenArena() const;
    void WatchBots();
    // Floor markings that never change are painted into the backdrop instead of being
    // drawn on every frame.
    void PaintStillDecalsOnTheFloor();
    void WatchForPeople();
    void EndDemo();
    void ShowHint(const std::string& words);
    std::string ReplayHint() const;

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
    std::unique_ptr<GuiText> hint; // in a demo or a replay: what the watchers can do
    const ReplayShelf* shelf = nullptr;
    std::unique_ptr<ReplayRecorder> recorder; // while a match is recorded
    std::unique_ptr<MatchReplay> replay;      // while a replay plays
    std::uint64_t steps = 0;
    bool paused = false;
    bool fast = false;
    std::set<sf::Keyboard::Key> keysDown; // while watching: the keys held
    Scoreboard* scores = nullptr;
    std::unique_ptr<StandingsLine> standings;
    MatchPause pause;
    std::vector<sf::Vector2i> stoodStillAt; // by robot: its controller's totals at the pause
    std::unique_ptr<PauseScreen> pauseScreen;
    ArenaChoice* arenas = nullptr;
    std::string arena;                                // the section it is played on, once known
    std::string arenaPicture = "Arena";               // its floor's image alias
    std::unique_ptr<ControllerWatch> controllerWatch; // while a match is played, not replayed
    NoticeBoard notices;
};
