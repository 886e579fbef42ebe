#pragma once

#include "Core/GameMusic.h"
#include "bots/BotBrain.h"
#include "gui/Backdrop.h"
#include "gui/NoticeBoard.h"
#include "gui/Overlay.h"
#include "gui/WinsBadge.h"
#include "menu/MenuPhones.h"
#include "state/BaseState.h"

#include <SFML/Graphics/Text.hpp>
#include <memory>
#include <vector>

class ArenaChoice;
class ArenaSign;
class BotTeam;
class ControllerWatch;
class GuiText;
class JoinCard;
class PhoneCorner;
class ReplayShelf;
class Scoreboard;
class Player;
class StartBox;
struct MouseState;

// The start menu: the state the game opens in and returns to after every match.
// Players join by moving their mice sideways; a robot resting on the start box for three
// seconds starts the match with everyone who joined. Keys add and remove computer
// players, play the last match again and open the phone room, whose card beside the yard
// tells phones how to join; when nobody joins for a while the bots play a demo match. Over
// every joined robot stand the wins of its controller this evening.
class StartMeny : public BaseState
{
public:
    // `bots` (not owned, may be none) are the computer players the keys add and remove;
    // `shelf` (not owned, may be none) keeps the matches and has the last one to play again;
    // `scores` (not owned, may be none) keeps the wins of the evening, shown over the robots;
    // `arenas` (not owned, may be none: every match on the first arena) is where the next
    // match is played, shown and changed by the sign in the yard; `phones` (may be none) the
    // phone room that P opens and closes, with the phones' controllers.
    explicit StartMeny(BotTeam* bots = nullptr, const ReplayShelf* shelf = nullptr,
                       Scoreboard* scores = nullptr, ArenaChoice* arenas = nullptr,
                       MenuPhones phones = {});
    ~StartMeny() override;

    void Init() override;
    void Cleanup() override;
    void Update(float frameTime) override;
    void Draw(float frameTime) override;
    // B adds a bot, N removes the last, L changes the level of the next, R plays the last
    // match again, A changes the arena, P opens or closes the phone room.
    void HandleEvent(const sf::Event& event) override;
    // Joins a robot for every mouse that moved sideways since the last frame and has none
    // (controllers plugged in meanwhile included); removes the robots of unplugged mice.
    void HandleJoining();

    const std::vector<Player*>& JoinedPlayers() const { return joinedPlayers; }
    StartBox* GetStartBox() const { return startBox; }
    const GuiText* GetCountdownText() const { return countdownText.get(); }
    // The sign that shows and changes the next arena; none without a choice of arenas.
    const ArenaSign* GetArenaSign() const { return arenaSign.get(); }
    // The card that tells phones how to join; none while the phone room is closed.
    const JoinCard* GetJoinCard() const;
    // The line naming the menu's keys; none without bots.
    const sf::Text* GetBotHint() const { return botHint.get(); }
    int Countdown() const { return countdown; }
    // The words on screen for a moment (who joined, what was plugged in), oldest first.
    std::vector<std::string> NoticesShown() const { return notices.Shown(); }
    // What the badge over the robot says: its controller's wins; empty without a scoreboard.
    std::string WinsShownOver(const Player& robot) const;
    // Milliseconds the menu has waited with nobody joined.
    float IdleTime() const { return idleTime; }

    // The fenced area the robots are kept in, in view units.
    static constexpr float FenceLeft = 300.0f;
    static constexpr float FenceTop = 300.0f;
    static constexpr float FenceRight = 1620.0f;
    static constexpr float FenceBottom = 780.0f;
    static constexpr int CountdownLength = 3000; // milliseconds on the box to start
    static constexpr float DemoDelay = 30000.0f; // milliseconds with nobody joined
    // How far a new robot stands from the fence: its ring (40 from its middle) clears the
    // rail and the posts that stand into the yard.
    static constexpr float SpawnInset = 56.0f;

    // Where the robot of a mouse joins: side by side along the bottom of the yard, the
    // whole robot inside the fence.
    static sf::Vector2f SpawnPoint(int mouseNumber);

private:
    void MakeStartBox();
    void ReleasePictures();
    void TakeInNewControllers();
    bool MovedSideways(int mouseNumber);
    void Join(int mouseNumber);
    bool NumberTaken(int number) const;
    int NumberFor(int mouseNumber) const;
    void Remove(Player* robot);
    int ControllerOf(const Player& robot) const;
    void TogglePhones();
    void KeepInTheYard();
    void CountDown(float frameTime);
    void WaitForDemo(float frameTime);
    void ShowBotHint();
    void PlayLastMatch();
    BotYard Yard() const;
    // Names on screen for a moment what joined or came and went.
    void Announce(const std::string& words, sf::Vector2f place, unsigned size = 36);
    void AnnounceControllersComingAndGoing();
    void ShowHowToPlayOnce();
    void DrawWins();

    Overlay foreground;
    Backdrop background;
    StartBox* startBox = nullptr; // owned by the entity manager
    GameMusic music;
    std::vector<MouseState*> mice;      // by mouse number; the input manager's
    std::vector<int> seenX;             // by mouse number: its x as the last frame left it
    std::vector<Player*> joinedPlayers; // in joining order; the entity manager's
    int countdown = CountdownLength;
    std::unique_ptr<GuiText> countdownText;
    BotTeam* bots;
    const ReplayShelf* shelf;
    std::unique_ptr<sf::Text> botHint;
    float idleTime = 0.0f;
    Scoreboard* scores;
    std::unique_ptr<WinsBadge> winsBadge;
    ArenaChoice* arenas;
    std::unique_ptr<ArenaSign> arenaSign;
    std::unique_ptr<ControllerWatch> controllerWatch; // from Init to Cleanup
    NoticeBoard notices;
    MenuPhones phones;
    std::unique_ptr<PhoneCorner> phoneCorner; // from Init to Cleanup
};
