#pragma once

#include "Core/SecondsClock.h"
#include "match/SuddenDeath.h"
#include "world/EventSink.h"

#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>
#include <memory>
#include <string>
#include <vector>

class Scene;
class Commentator;
class Player;

// The rules of one match: the start countdown, the victory check and its text, and the
// events other parts of the game post, which the commentator answers.
class GamePlay : public EventSink
{
public:
    // Start values and both texts, in the state's font "tempFont". The commentator seeds
    // the random generator from `clock`.
    explicit GamePlay(Scene& scene, SecondsClock& clock = SecondsClock::Wall());
    GamePlay(const GamePlay&) = delete;
    GamePlay& operator=(const GamePlay&) = delete;
    ~GamePlay() override;

    // Starts the countdown, places the texts, makes the death zone and the commentator.
    void Init();
    void AddPlayer(Player* player) { players.push_back(player); }
    // Queues a copy of the message for the next update that handles events.
    void PostEvent(const EventMessage& message) override { queuedEvents.push_back(message); }
    virtual void Update(float frameTime);
    virtual void Draw(float frameTime);
    // Once sudden death has begun, reddens the platform beyond the safe area, over the
    // floor and robots and under the marks and bars.
    void DrawSafeArea() const;

    const std::vector<EventMessage>& QueuedEvents() const { return queuedEvents; }
    const std::vector<Player*>& Players() const { return players; }
    // The robot named the winner; none before, and after a draw.
    const Player* Winner() const { return winner; }
    // Says, under the victory, that the robot named `victoryName` won the series, and has
    // the commentator cheer it (over whatever it was saying).
    void AnnounceSeriesWinner(const std::string& victoryName);
    // The colour a robot's name and score are shown in: its victory colour, or, for the
    // robots the victory text names in black, their own.
    static sf::Color ScoreColour(const std::string& victoryName);
    Commentator* GetCommentator() const { return commentator.get(); }
    // The shrinking of the platform a long match ends with; read from "Config/Gameplay.ini"
    // by Init, never before.
    const SuddenDeath& GetSuddenDeath() const { return suddenDeath; }

    sf::Text countdownText;
    sf::Text victoryText;
    sf::Text seriesText;
    sf::Text suddenDeathText;
    bool seriesWon = false;
    int countdown = 5000; // milliseconds
    bool won = false;
    bool draw = false;          // the match ended with no robot left in play
    bool robotsEntered = false; // the play state has put the robots in play
    bool countdownRunning = false;
    sf::Vector2f fieldMiddle;
    sf::Vector2i spawnPoint;
    std::string deathZoneImage = "arena_01_collision"; // the arena's mask, an image alias
    std::string arenaSection = "Level1"; // the level file's section of the arena played on
    int inactivityTime = 0;              // milliseconds since the last handled event
    bool damagePause = false;
    float damagePauseTime = 0.0f;

protected:
    // Answers one event of those handled together in an update.
    virtual void HandleEvent(const EventMessage& message);

private:
    void HandleEvents();
    void CheckVictory();
    void CountInactivity(float frameTime);
    void CountDown(float frameTime);
    void CountDamagePause(float frameTime);
    void AnnounceWinner(const Player& winner);
    void AnnounceDraw();
    void ShowCountdown();
    void ReadSuddenDeath();
    void StepSuddenDeath(float frameTime);

    Scene& scene;
    SecondsClock& clock;
    std::vector<Player*> players; // not owned
    std::vector<EventMessage> handledEvents;
    std::vector<EventMessage> queuedEvents;
    std::unique_ptr<Commentator> commentator;
    const Player* winner = nullptr; // one of `players`
    SuddenDeath suddenDeath{0.0f, {}, {}};
    float suddenDeathShown = 0.0f; // milliseconds its words have been on screen
};
