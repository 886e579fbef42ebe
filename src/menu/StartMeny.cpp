#include "menu/StartMeny.h"

#include "Core/ContentManager.h"
#include "bots/BotTeam.h"
#include "gui/GuiManager.h"
#include "gui/GuiText.h"
#include "gui/PlayerMark.h"
#include "gui/ReadableText.h"
#include "input/ControllerWatch.h"
#include "input/InputManager.h"
#include "input/MouseState.h"
#include "match/ArenaChoice.h"
#include "match/MatchReplay.h"
#include "match/PlayState.h"
#include "match/Scoreboard.h"
#include "menu/ArenaSign.h"
#include "menu/PhoneCorner.h"
#include "menu/StartBox.h"
#include "players/Player.h"
#include "replay/ReplayShelf.h"
#include "state/StateManager.h"
#include "world/EntityManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <iostream>

namespace
{
// The countdown digit stands big beside the start box, where the players steering onto
// the box are looking.
const sf::Vector2f CountdownPlace(1160.0f, 430.0f);
constexpr unsigned int CountdownSize = 64;
// The bot keys are named below the yard, between the menu's own lines, as far from the
// line above as from the one below.
const sf::Vector2f BotHintPlace(960.0f, 1000.0f);
// What comes and goes is named for a moment: joining robots over themselves, controllers
// under the yard, how to play across its top.
constexpr float NoticeLength = 2500.0f; // milliseconds
// Robots join 100 apart and a bot's name with its level is over 200 wide: the names stand
// in four rows, so that those of robots joining together never meet.
constexpr int JoinNameRows = 4;
const sf::Vector2f JoinNameRise(0.0f, 56.0f);
constexpr float JoinNameRow = 30.0f;
constexpr unsigned JoinNameSize = 28;
const sf::Vector2f NoticePlace(960.0f, 930.0f);
// Between the title and the fence.
const sf::Vector2f HowToPlayPlace(960.0f, 246.0f);
constexpr float HowToPlayLength = 9000.0f; // milliseconds
const sf::Color HowToPlayColour(255, 230, 140);
constexpr unsigned int BotHintSize = 26;

// "a normal bot", "an easy bot".
std::string WithArticle(const std::string& word)
{
    const bool vowel =
        !word.empty() && std::string("aeiou").find(word.front()) != std::string::npos;
    return (vowel ? "an " : "a ") + word;
}
} // namespace

StartMeny::StartMeny(BotTeam* botTeam, const ReplayShelf* replayShelf, Scoreboard* scoreboard,
                     ArenaChoice* arenaChoice, MenuPhones phoneRoom)
    : bots(botTeam), shelf(replayShelf), scores(scoreboard), arenas(arenaChoice), phones(phoneRoom)
{
}

StartMeny::~StartMeny()
{
    Shutdown();
}

void StartMeny::Init()
{
    countdown = CountdownLength;
    // Without the music the menu is silent, nothing more.
    if (music.OpenFromFile("Content/Music/MenuState.wav"))
    {
        music.SetVolume(stateManager->GetMusicVolume());
        music.SetLoop(true);
        music.Play();
    }
    countdownText =
        std::make_unique<GuiText>(contentManager->GetFont("ausprobe"), CountdownPlace, window);
    countdownText->text.setCharacterSize(CountdownSize);
    countdownText->text.setScale(2.0f, 2.0f);
    countdownText->text.setFillColor(sf::Color(0, 200, 0, 255));
    // The yard is scaled to the window and off the card again before the posts go onto it:
    // the two window-sized pictures are never there at once.
    background.SetPicture(*contentManager, "MenuBackground");
    background.Prepare(*window);
    if (const ContentImage* picture = contentManager->GetImage("MenuForeground"))
    {
        foreground.SetPicture(*picture);
    }
    MakeStartBox();
    if (arenas)
    {
        arenaSign = std::make_unique<ArenaSign>(*arenas, *contentManager,
                                                contentManager->GetFont("ausprobe"));
    }
    // Robots join during play, when the data folder may have gone.
    ReadPlayerDefinitions();
    for (int n = 0; n < inputManager->GetMouseCount(); ++n)
    {
        mice.push_back(inputManager->GetMouse(n));
        seenX.push_back(mice.back()->x);
    }
    controllerWatch = std::make_unique<ControllerWatch>(*inputManager);
    notices = NoticeBoard(contentManager->GetFont("tempFont"));
    phoneCorner = std::make_unique<PhoneCorner>(phones, contentManager->GetFont("tempFont"));
    phoneCorner->NoRobots(*inputManager);
    idleTime = 0.0f;
    if (bots)
    {
        bots->WatchYard(*GetEntityManager(), Yard());
        botHint = std::make_unique<sf::Text>();
        if (const sf::Font* font = contentManager->GetFont("ausprobe"))
        {
            botHint->setFont(*font);
        }
        botHint->setCharacterSize(BotHintSize);
        botHint->setFillColor(sf::Color(170, 190, 220));
        ShowBotHint();
    }
}

// People join along the bottom of the yard and head for the box; the bots keep to the
// part beyond the box, out of their way.
BotYard StartMeny::Yard() const
{
    BotYard yard{
        sf::FloatRect(FenceLeft, FenceTop, FenceRight - FenceLeft, FenceBottom - FenceTop),
        sf::FloatRect(startBox->position - sf::Vector2f(100.0f, 100.0f), {200.0f, 200.0f})};
    if (const CollisionMask* mask = startBox->GetMask())
    {
        const sf::Vector2f size(static_cast<float>(mask->Size().x),
                                static_cast<float>(mask->Size().y));
        yard.startBox = sf::FloatRect(startBox->position - startBox->GetPivot(), size);
    }
    constexpr float Clearance = 120.0f;
    constexpr float Narrowest = 200.0f;
    const float beyondBox = yard.startBox.left + yard.startBox.width + Clearance;
    if (FenceRight - beyondBox >= Narrowest)
    {
        yard.playground.width = FenceRight - beyondBox;
        yard.playground.left = beyondBox;
    }
    return yard;
}

void StartMeny::ShowBotHint()
{
    botHint->setString(
        "B: add " + WithArticle(bots->LevelOfNext()) + " bot     N: remove a bot     L: bot level" +
        (arenaSign ? "     A: arena" : "") + (shelf ? "     R: last match again" : "") +
        (phones.room ? "     P: phones" : ""));
    ReadableText::CentreOn(*botHint, BotHintPlace);
}

void StartMeny::HandleEvent(const sf::Event& event)
{
    if (event.type != sf::Event::KeyPressed)
    {
        return;
    }
    // Someone is at the keyboard: no demo now.
    idleTime = 0.0f;
    if (event.key.code == sf::Keyboard::R)
    {
        PlayLastMatch();
        return;
    }
    if (event.key.code == sf::Keyboard::A && arenas)
    {
        arenas->ChooseTheFollowing();
        arenaSign->ShowChoice();
        return;
    }
    if (event.key.code == sf::Keyboard::P)
    {
        TogglePhones();
        return;
    }
    if (!bots)
    {
        return;
    }
    switch (event.key.code)
    {
    case sf::Keyboard::B:
        bots->Add();
        break;
    case sf::Keyboard::N:
        bots->RemoveLast();
        break;
    case sf::Keyboard::L:
        bots->ChangeLevelOfNext();
        ShowBotHint();
        break;
    default:
        break;
    }
}

// A room that cannot open says why where the players look, and on the output.
void StartMeny::TogglePhones()
{
    if (!phoneCorner)
    {
        return;
    }
    const std::string problem = phoneCorner->Toggle(std::cout);
    if (!problem.empty())
    {
        Announce(problem, NoticePlace, 32);
    }
}

const JoinCard* StartMeny::GetJoinCard() const
{
    return phoneCorner ? phoneCorner->Card() : nullptr;
}

// The replay comes back to a fresh menu, as a match does.
void StartMeny::PlayLastMatch()
{
    const std::optional<std::filesystem::path> last = shelf ? shelf->Newest() : std::nullopt;
    if (!last || stateManager->HasPendingState())
    {
        return;
    }
    if (std::unique_ptr<MatchReplay> replay =
            MatchReplay::Load(last->string(), MatchReplay::Afterwards::BackToMenu))
    {
        stateManager->RequestState(std::make_unique<PlayState>(std::move(replay)));
    }
}

// Controllers plugged in while the menu shows are looked after from their first frame: a
// sideways push since they arrived joins them.
void StartMeny::TakeInNewControllers()
{
    for (int n = static_cast<int>(mice.size()); n < inputManager->GetMouseCount(); ++n)
    {
        mice.push_back(inputManager->GetMouse(n));
        seenX.push_back(0);
    }
    AnnounceControllersComingAndGoing();
}

// A controller plugged in or pulled out is named under the yard. Bots come and go by the
// keys, which say so themselves.
void StartMeny::AnnounceControllersComingAndGoing()
{
    if (!controllerWatch)
    {
        return;
    }
    for (const ControllerWatch::Change& change : controllerWatch->Look(*inputManager))
    {
        if (!bots || !bots->Steers(inputManager->GetMouse(change.controller)))
        {
            Announce((change.arrived ? "Connected: " : "Disconnected: ") + change.name, NoticePlace,
                     32);
        }
    }
}

void StartMeny::Announce(const std::string& words, sf::Vector2f place, unsigned size)
{
    notices.Add(words, place, NoticeLength, size);
}

// The first time someone joins in a run of the game, the yard says how a robot is driven.
void StartMeny::ShowHowToPlayOnce()
{
    static bool shown = false;
    if (shown)
    {
        return;
    }
    shown = true;
    notices.Add("Roll: move the mouse   Charge: hold the right button   Turret: left button   "
                "Fire: two quick flicks",
                HowToPlayPlace, HowToPlayLength, 30, HowToPlayColour);
}

void StartMeny::MakeStartBox()
{
    const ContentImage* mask = contentManager->GetImage("startbutton_kollision");
    const sf::Vector2f pivot = mask ? sf::Vector2f(static_cast<float>(mask->Size().x) * 0.5f,
                                                   static_cast<float>(mask->Size().y) * 0.5f)
                                    : sf::Vector2f();
    auto box =
        std::make_unique<StartBox>(mask ? &mask->Mask() : nullptr, sf::Vector2f(1000.0f, 430.0f),
                                   "StartBox", scene.get(), pivot);
    box->animations.Add("StartBox_activated", contentManager->GetAnimation("startbutton_activate",
                                                                           "startbutton", window));
    box->animations.Add(
        "StartBox_deactivated",
        contentManager->GetAnimation("startbutton_deactivate", "startbutton", window));
    box->Activate();
    startBox = box.get();
    GetEntityManager()->AddEntity(std::move(box));
}

void StartMeny::Cleanup()
{
    if (bots)
    {
        bots->StopWatching(*GetEntityManager());
    }
    botHint.reset();
    arenaSign.reset();
    joinedPlayers.clear();
    startBox = nullptr;
    GetEntityManager()->Clear();
    foreground = Overlay();
    ReleasePictures();
    countdownText.reset();
    mice.clear();
    seenX.clear();
    controllerWatch.reset();
    notices = NoticeBoard();
    phoneCorner.reset();
}

// The match needs the room the menu's pictures take on the graphics card; they come back from
// their files when the menu shows again. The yard scaled to the window goes with them.
void StartMeny::ReleasePictures()
{
    background.Release();
    for (const char* picture : {"MenuBackground", "MenuForeground", "startbutton"})
    {
        contentManager->ReleaseTexture(picture);
    }
}

void StartMeny::Update(float frameTime)
{
    if (music.GetVolume() != stateManager->GetMusicVolume())
    {
        music.SetVolume(stateManager->GetMusicVolume());
    }
    if (bots)
    {
        bots->Think(frameTime);
    }
    HandleJoining();
    KeepInTheYard();
    CountDown(frameTime);
    WaitForDemo(frameTime);
    notices.Update(frameTime);
    GetEntityManager()->Update(frameTime);
    if (arenaSign)
    {
        arenaSign->Update(joinedPlayers);
    }
    // The robots' hit and bounce effects run out and go, as in a match.
    GetGuiManager()->Update(frameTime);
}

void StartMeny::HandleJoining()
{
    inputManager->Update();
    TakeInNewControllers();
    for (int n = 0; n < static_cast<int>(mice.size()); ++n)
    {
        MouseState* mouse = mice[static_cast<std::size_t>(n)];
        const bool movedSideways = MovedSideways(n);
        const auto bound = std::find_if(joinedPlayers.begin(), joinedPlayers.end(),
                                        [mouse](const Player* p) { return p->mouse == mouse; });
        if (!mouse->connected)
        {
            if (bound != joinedPlayers.end())
            {
                Remove(*bound);
            }
        }
        else if (movedSideways && bound == joinedPlayers.end())
        {
            Join(n);
        }
    }
}

// Whether the mouse moved sideways since the last frame. Its record's latest event alone
// would not do: a player who left for idleness, his last motion sideways, would join
// again at once.
bool StartMeny::MovedSideways(int mouseNumber)
{
    const auto n = static_cast<std::size_t>(mouseNumber);
    const bool moved = mice[n]->x != seenX[n];
    seenX[n] = mice[n]->x;
    return moved;
}

bool StartMeny::NumberTaken(int number) const
{
    return std::any_of(joinedPlayers.begin(), joinedPlayers.end(),
                       [number](const Player* p) { return p->playerNumber == number; });
}

// The lowest free number, unless the controller keeps the one it last played as.
int StartMeny::NumberFor(int mouseNumber) const
{
    if (scores && scores->KeepsColours())
    {
        const std::optional<int> kept =
            scores->LastNumberOf(scores->SeatOf(*inputManager, mouseNumber));
        if (kept && *kept >= 0 && *kept < PlayerMark::PlayerCount && !NumberTaken(*kept))
        {
            return *kept;
        }
    }
    int number = 0;
    while (NumberTaken(number))
    {
        ++number;
    }
    return number;
}

void StartMeny::Join(int mouseNumber)
{
    const int number = NumberFor(mouseNumber);
    if (scores)
    {
        // Whoever rolls in the yard has played: its number is remembered for next time.
        scores->NoteNumber(scores->SeatOf(*inputManager, mouseNumber), number);
    }
    Player* robot = static_cast<Player*>(GetEntityManager()->AddEntity(
        LoadPlayer(0, number, mouseNumber, SpawnPoint(mouseNumber), *scene)));
    joinedPlayers.push_back(robot);
    const bool bot = bots && bots->Steers(robot->mouse);
    robot->ShowAsBot(bot);
    robot->Activate();
    phoneCorner->RobotJoined(*inputManager, mouseNumber, number);
    Announce(bot && robot->mouse ? robot->mouse->name : "Player " + std::to_string(number + 1),
             robot->position - JoinNameRise -
                 sf::Vector2f(0.0f, JoinNameRow * static_cast<float>(mouseNumber % JoinNameRows)),
             JoinNameSize);
    if (!bot)
    {
        ShowHowToPlayOnce();
    }
}

sf::Vector2f StartMeny::SpawnPoint(int mouseNumber)
{
    const float x = 480.0f + 100.0f * static_cast<float>(mouseNumber);
    return sf::Vector2f(std::clamp(x, FenceLeft + SpawnInset, FenceRight - SpawnInset),
                        FenceBottom - SpawnInset);
}

void StartMeny::Remove(Player* robot)
{
    phoneCorner->RobotLeft(*inputManager, ControllerOf(*robot));
    robot->Deactivate();
    robot->flags |= EntityFlags::Dead;
    joinedPlayers.erase(std::find(joinedPlayers.begin(), joinedPlayers.end(), robot));
}

// The controller number of the robot's record; -1 for a robot of no controller.
int StartMeny::ControllerOf(const Player& robot) const
{
    const auto record = std::find(mice.begin(), mice.end(), robot.mouse);
    return robot.mouse && record != mice.end() ? static_cast<int>(record - mice.begin()) : -1;
}

void StartMeny::KeepInTheYard()
{
    const std::vector<Player*> robots = joinedPlayers;
    for (Player* robot : robots)
    {
        robot->position.x = std::clamp(robot->position.x, FenceLeft, FenceRight);
        robot->position.y = std::clamp(robot->position.y, FenceTop, FenceBottom);
        if (robot->core.inactive)
        {
            Remove(robot);
        }
    }
}

void StartMeny::CountDown(float frameTime)
{
    // The box's count holds the contacts of the previous frame's entity update.
    if (!startBox || startBox->ContactCount() <= 0)
    {
        countdown = CountdownLength;
        return;
    }
    countdown = static_cast<int>(std::max(static_cast<float>(countdown) - frameTime, -1.0f));
    if (countdown <= 0)
    {
        countdown = 0;
        stateManager->RequestState(
            std::make_unique<PlayState>(joinedPlayers, bots, false, shelf, scores, arenas));
    }
    countdownText->text.setString(std::to_string(countdown / 1000 + 1));
    countdownText->Update(frameTime);
}

// Nobody joined for a while: the demo bots come in and, once all of them stand in the
// yard, play a match of their own. A person who joins first calls them off.
void StartMeny::WaitForDemo(float frameTime)
{
    if (!bots || stateManager->HasPendingState())
    {
        return;
    }
    if (bots->DemoCount() == 0)
    {
        idleTime = joinedPlayers.empty() ? idleTime + frameTime : 0.0f;
        if (idleTime >= DemoDelay)
        {
            bots->AddDemoBots();
        }
        return;
    }
    const bool personJoined =
        std::any_of(joinedPlayers.begin(), joinedPlayers.end(),
                    [this](const Player* p) { return !bots->Steers(p->mouse); });
    if (personJoined)
    {
        bots->DismissDemoBots();
        idleTime = 0.0f;
    }
    else if (static_cast<int>(joinedPlayers.size()) >= bots->DemoCount())
    {
        stateManager->RequestState(
            std::make_unique<PlayState>(joinedPlayers, bots, true, nullptr, nullptr, arenas));
    }
}

std::string StartMeny::WinsShownOver(const Player& robot) const
{
    if (!scores)
    {
        return "";
    }
    const int controller = ControllerOf(robot);
    if (controller < 0)
    {
        return "";
    }
    const int seat = scores->SeatOf(*inputManager, controller);
    return WinsBadge::Words(scores->WinsOf(seat), scores->FirstTo());
}

void StartMeny::DrawWins()
{
    if (!scores)
    {
        return;
    }
    if (!winsBadge)
    {
        winsBadge = std::make_unique<WinsBadge>(contentManager->GetFont("tempFont"));
    }
    for (const Player* robot : joinedPlayers)
    {
        const std::string words = WinsShownOver(*robot);
        if (!words.empty() && robot->Has(EntityFlags::Active))
        {
            winsBadge->Draw(*window, robot->position, words);
        }
    }
}

void StartMeny::Draw(float frameTime)
{
    background.Draw(*window);
    if (arenaSign)
    {
        arenaSign->Draw(*window);
    }
    GetEntityManager()->Draw(frameTime);
    for (Player* robot : joinedPlayers)
    {
        if (robot->Has(EntityFlags::Active))
        {
            robot->DrawMark(*window);
        }
    }
    foreground.Draw(*window);
    DrawWins();
    phoneCorner->Draw(*window);
    if (startBox && startBox->ContactCount() > 0)
    {
        ReadableText::CentreOn(countdownText->text, CountdownPlace);
        countdownText->Draw(frameTime);
    }
    if (botHint)
    {
        window->draw(*botHint);
    }
    notices.Draw(*window);
    window->display();
    // That was the menu's last frame: its pictures go before the next state makes its own.
    if (stateManager->HasPendingState())
    {
        ReleasePictures();
    }
}
