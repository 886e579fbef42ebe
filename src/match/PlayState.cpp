#include "match/PlayState.h"

#include "Core/ContentManager.h"
#include "bots/ArenaShape.h"
#include "bots/BotTeam.h"
#include "gui/GuiManager.h"
#include "gui/GuiText.h"
#include "gui/HealthBar.h"
#include "gui/ReadableText.h"
#include "input/ControllerWatch.h"
#include "input/InputManager.h"
#include "match/ArenaChoice.h"
#include "match/Commentator.h"
#include "match/GamePlay.h"
#include "match/LevelLoader.h"
#include "match/MatchReplay.h"
#include "match/Scoreboard.h"
#include "players/Player.h"
#include "powerups/PowerUpSpawner.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayShelf.h"
#include "replay/RulesFiles.h"
#include "replay/StateHash.h"
#include "state/StateManager.h"
#include "world/Decal.h"
#include "world/DecalManager.h"
#include "world/EntityManager.h"
#include "world/Scene.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <optional>

namespace
{
const sf::Vector2f HintPlace(960.0f, 40.0f);
// The standings stand between the victory text (from 450) and the series' winner.
const sf::Vector2f StandingsPlace(960.0f, 570.0f);
const sf::Color StandingsHeading(240, 240, 250);
constexpr unsigned int HintSize = 30;
// Controllers coming and going are named over the foot of the platform for a moment.
const sf::Vector2f NoticePlace(960.0f, 890.0f);
constexpr float NoticeLength = 2500.0f; // milliseconds

// `last` moved on by what a total did between `from` and `to`, wrapping as the totals do.
int WrappingShift(int last, int to, int from)
{
    return static_cast<int>(static_cast<std::uint32_t>(last) + static_cast<std::uint32_t>(to) -
                            static_cast<std::uint32_t>(from));
}

// Any difference counts, in either direction: a button held down when the state was noted counts
// as touched once it is released.
bool Touched(const MouseState& now, const MouseState& noted)
{
    return now.x != noted.x || now.y != noted.y || now.wheel != noted.wheel ||
           now.left != noted.left || now.right != noted.right;
}
} // namespace

PlayState::PlayState(std::vector<Player*> joined, BotTeam* botTeam, bool demoMatch,
                     const ReplayShelf* replayShelf, Scoreboard* scoreboard,
                     ArenaChoice* arenaChoice)
    : joinedPlayers(std::move(joined)), bots(botTeam), demo(demoMatch && botTeam),
      shelf(replayShelf), scores(demo ? nullptr : scoreboard), arenas(arenaChoice)
{
    // A demo is no one's match: it would push the people's matches off the shelf.
    if (shelf && shelf->Records() && !demo)
    {
        recorder = std::make_unique<ReplayRecorder>(RulesFiles::Hash());
    }
}

PlayState::PlayState(std::unique_ptr<MatchReplay> played)
    : bots(nullptr), demo(false), replay(std::move(played))
{
}

PlayState::~PlayState()
{
    Shutdown();
}

void PlayState::Init()
{
    notices = NoticeBoard(contentManager->GetFont("tempFont"));
    if (!replay)
    {
        controllerWatch = std::make_unique<ControllerWatch>(Controllers());
    }
    // Without the music the match is silent, nothing more.
    if (music.OpenFromFile("Content/Music/PlayState.wav"))
    {
        music.SetLoop(true);
        music.SetVolume(stateManager->GetMusicVolume());
    }
    const LevelLoader::LevelSettings level =
        LevelLoader::LoadPlayable(ChosenArena(), *contentManager, std::cout);
    arena = level.arena;
    arenaPicture = level.picture;
    if (recorder)
    {
        recorder->SetArena(arena);
    }
    try
    {
        gamePlay = std::make_unique<GamePlay>(*scene, MatchClock());
        gamePlay->deathZoneImage = level.deathZone;
        gamePlay->arenaSection = level.arena;
    }
    catch (const std::exception&)
    {
        // A match without rules could never end: back to the menu at once.
        std::cout << "Warning: Couldn't initialize GamePlay class!" << std::endl;
        stateManager->RequestStartState();
        return;
    }
    // The game has no wave manager; this line is part of every match start.
    std::cout << "Warning: Couldn't initialize WaveManager class!" << std::endl;
    scene->SetEventSink(gamePlay.get());
    spawner = std::make_unique<PowerUpSpawner>(*scene, MatchClock(), level.powerUps);
    phase = MatchPhase::Starting;
    phaseTimer = level.startTime;
    gamePlay->spawnPoint = sf::Vector2i(level.playerSpawnX, level.playerSpawnY);
    gamePlay->fieldMiddle = level.fieldMiddle;
    LevelLoader::LoadWalls(*scene, level.walls);
    background.SetPicture(*contentManager, arenaPicture);
    if (replay)
    {
        replay->Start();
        ShowHint(ReplayHint());
        const std::vector<std::unique_ptr<Player>> recorded = replay->MakeRobots(*scene);
        std::vector<Player*> menuRobots;
        for (const auto& robot : recorded)
        {
            menuRobots.push_back(robot.get());
        }
        CopyJoinedPlayers(menuRobots);
    }
    else
    {
        CopyJoinedPlayers(joinedPlayers);
    }
    LevelLoader::LoadDecals(*scene, level.decals);
    PaintStillDecalsOnTheFloor();
    // Presses made in the menu pause nothing.
    inputManager->TakeMiddlePresses();
    GetEntityManager()->Update(0.0f);
    gamePlay->Init();
    WatchBots();
}

// A replay is played where it was recorded; a match where the menu chose.
std::string PlayState::ChosenArena() const
{
    if (replay)
    {
        return replay->Played().arena;
    }
    return arenas ? arenas->Next().section : LevelLoader::FirstArena;
}

void PlayState::PaintStillDecalsOnTheFloor()
{
    const auto& decals = GetDecalManager()->GetDecals();
    const auto still = [](const std::unique_ptr<Decal>& decal)
    {
        // A decal whose animation can't be found counts as still, since it has nothing to show.
        const SpriteAnimation* animation = decal->FindAnimation(decal->animationName);
        return !animation || animation->GetFrameCount() <= 1;
    };
    // All or nothing: with five decals of which one has four frames, this is false and Draw paints
    // all five on each frame. An empty list counts as still.
    decalsOnTheFloor = std::all_of(decals.begin(), decals.end(), still);
    if (!decalsOnTheFloor)
    {
        return;
    }
    // The painter keeps `this`, which is sound because the backdrop is a member and goes with the
    // match.
    background.SetFloor(
        [this](sf::RenderTarget& target)
        {
            for (const auto& decal : GetDecalManager()->GetDecals())
            {
                if (SpriteAnimation* animation = decal->FindAnimation(decal->animationName))
                {
                    animation->UpdateAt(decal->position, 0.0f);
                    animation->DrawOn(target);
                }
            }
        });
}

void PlayState::WatchBots()
{
    if (!bots)
    {
        return;
    }
    // The bots steer by the platform they see, which is where the death zone is not.
    ArenaShape shape = ArenaShape::FromLevelFile(arena);
    if (const ContentImage* deathZone = contentManager->GetImage(gamePlay->deathZoneImage))
    {
        shape = shape.MeasuredOn(deathZone->Mask());
    }
    bots->WatchArena(*GetEntityManager(), shape);
    if (!demo)
    {
        return;
    }
    ShowHint("Demo: move a mouse or press a key to play");
    WatchForPeople();
}

// One line over the arena that tells the watchers what they can do.
void PlayState::ShowHint(const std::string& words)
{
    if (!hint)
    {
        hint = std::make_unique<GuiText>(contentManager->GetFont("ausprobe"), HintPlace, window);
        hint->text.setCharacterSize(HintSize);
    }
    hint->text.setString(words);
    ReadableText::CentreOn(hint->text, HintPlace);
}

std::string PlayState::ReplayHint() const
{
    if (paused)
    {
        return "Replay paused - Space: go on   Esc: end";
    }
    return fast ? "Replay at 4x - Right arrow: normal pace   Space: pause   Esc: end"
                : "Replay - Space: pause   Right arrow: 4x   Esc: end";
}

// Ends the demo when a person's controller moved or clicked since it was first noted;
// controllers plugged in meanwhile are noted as they arrive.
void PlayState::WatchForPeople()
{
    for (const Untouched& person : people)
    {
        // The noted state is never refreshed, so slow movement is caught too: noted at x 400, a
        // mouse at 401 ends the demo.
        if (Touched(*person.mouse, person.noted))
        {
            EndDemo();
            return;
        }
    }
    for (; notedControllers < inputManager->GetMouseCount(); ++notedControllers)
    {
        const MouseState* mouse = inputManager->GetMouse(notedControllers);
        // A bot's controller is passed over but still counted, so it isn't looked at again.
        if (!bots->Steers(mouse))
        {
            people.push_back(Untouched{mouse, *mouse});
        }
    }
}

InputManager& PlayState::Controllers() const
{
    return replay ? replay->Controllers() : *inputManager;
}

SecondsClock& PlayState::MatchClock() const
{
    if (replay)
    {
        return replay->Clock();
    }
    return recorder ? recorder->Clock() : SecondsClock::Wall();
}

void PlayState::CopyJoinedPlayers(const std::vector<Player*>& menuRobots)
{
    std::vector<LineUpEntry> lineUp;
    std::vector<const MouseState*> records;
    for (Player* menuRobot : menuRobots)
    {
        auto robot = std::make_unique<Player>(*menuRobot);
        robot->scene = scene.get();
        if (recorder)
        {
            lineUp.push_back(LineUpOf(*robot));
            records.push_back(robot->mouse);
        }
        GetGuiManager()->Add(robot->ReleaseHealthBar());
        gamePlay->AddPlayer(robot.get());
        Entity* added = GetEntityManager()->AddEntity(std::move(robot));
        added->Deactivate();
    }
    if (recorder)
    {
        recorder->Begin(std::move(lineUp), std::move(records));
    }
}

// The robot as the match's copy took it from the menu, before it was put aside for the
// start delay.
LineUpEntry PlayState::LineUpOf(const Player& robot) const
{
    LineUpEntry entry;
    entry.controller = ControllerOf(robot);
    entry.playerNumber = robot.playerNumber;
    entry.name = robot.victoryName;
    entry.bot = bots && bots->Steers(robot.mouse);
    RobotStart& start = entry.start;
    start.form = static_cast<int>(robot.core.playerState);
    start.flags = robot.flags;
    start.energy = robot.energy;
    start.mass = robot.core.mass;
    start.towerFriction = robot.core.towerFriction;
    start.speedFactor = robot.core.speedFactor;
    start.x = robot.position.x;
    start.y = robot.position.y;
    start.facing = robot.direction;
    if (robot.mouse)
    {
        start.pendingX = static_cast<std::int32_t>(static_cast<std::uint32_t>(robot.mouse->x) -
                                                   static_cast<std::uint32_t>(robot.lastMouseX));
        start.pendingY = static_cast<std::int32_t>(static_cast<std::uint32_t>(robot.mouse->y) -
                                                   static_cast<std::uint32_t>(robot.lastMouseY));
    }
    return entry;
}

// The number of the controller that steers the robot; -1 for none.
int PlayState::ControllerOf(const Player& robot) const
{
    for (int number = 0; number < inputManager->GetMouseCount(); ++number)
    {
        if (robot.mouse && inputManager->GetMouse(number) == robot.mouse)
        {
            return number;
        }
    }
    return -1;
}

void PlayState::CountTheMatch()
{
    if (!scores || replay)
    {
        return;
    }
    std::vector<int> seats;
    std::optional<int> winner;
    for (const Player* robot : gamePlay->Players())
    {
        seats.push_back(scores->SeatOf(*inputManager, ControllerOf(*robot)));
        if (robot == gamePlay->Winner())
        {
            winner = seats.back();
        }
    }
    const Scoreboard::Outcome outcome = scores->CountMatch(seats, winner);
    const std::string heading = scores->FirstTo() > 0
                                    ? "Wins (first to " + std::to_string(scores->FirstTo()) + "):"
                                    : "Wins:";
    std::vector<StandingsLine::Entry> entries{{heading, StandingsHeading}};
    for (std::size_t n = 0; n < outcome.standings.size(); ++n)
    {
        const std::string& name = gamePlay->Players()[n]->victoryName;
        entries.push_back(
            {name + " " + std::to_string(outcome.standings[n].wins), GamePlay::ScoreColour(name)});
    }
    standings =
        std::make_unique<StandingsLine>(contentManager->GetFont("tempFont"), StandingsPlace);
    standings->Show(entries);
    if (outcome.seriesWon && gamePlay->Winner())
    {
        gamePlay->AnnounceSeriesWinner(gamePlay->Winner()->victoryName);
    }
}

// A pause button pressed by a person (never a bot), or P (HandleEvent), stops the match or
// lets it go on. A demo ends at any touch and a replay has its own pause, so neither stops.
bool PlayState::WatchThePause(float frameTime)
{
    if (replay || demo)
    {
        return true;
    }
    const bool wasRunning = pause.Running();
    bool pressed = false;
    for (const int controller : inputManager->TakeMiddlePresses())
    {
        if (!bots || !bots->Steers(inputManager->GetMouse(controller)))
        {
            PressPause();
            pressed = true;
        }
    }
    if (pressed)
    {
        // The step that read the press is still the match's, as is what the hands did in it:
        // the pause begins with the next one, and so does the countdown to going on.
        return wasRunning;
    }
    const bool runs = pause.Step(frameTime);
    if (!wasRunning && runs)
    {
        GoOn();
    }
    return runs;
}

void PlayState::PressPause()
{
    if (!gamePlay)
    {
        return;
    }
    const bool running = pause.Running();
    pause.Press();
    if (running)
    {
        StandStill();
    }
}

// Notes where every robot's controller stands, so that what it does during the pause moves
// nothing afterwards; the commentator holds its breath.
void PlayState::StandStill()
{
    stoodStillAt.clear();
    for (const Player* robot : gamePlay->Players())
    {
        stoodStillAt.push_back(robot->mouse ? sf::Vector2i(robot->mouse->x, robot->mouse->y)
                                            : sf::Vector2i());
    }
    if (Commentator* commentator = gamePlay->GetCommentator())
    {
        commentator->Hold(true);
    }
    if (!pauseScreen)
    {
        pauseScreen = std::make_unique<PauseScreen>(contentManager->GetFont("tempFont"));
    }
}

void PlayState::GoOn()
{
    const std::vector<Player*>& robots = gamePlay->Players();
    for (std::size_t n = 0; n < robots.size() && n < stoodStillAt.size(); ++n)
    {
        Player& robot = *robots[n];
        if (robot.mouse)
        {
            robot.lastMouseX = WrappingShift(robot.lastMouseX, robot.mouse->x, stoodStillAt[n].x);
            robot.lastMouseY = WrappingShift(robot.lastMouseY, robot.mouse->y, stoodStillAt[n].y);
        }
    }
    if (recorder)
    {
        recorder->SkipStandstill();
    }
    if (Commentator* commentator = gamePlay->GetCommentator())
    {
        commentator->Hold(false);
    }
}

void PlayState::KeepMusicVolume()
{
    const float volume =
        stateManager->GetMusicVolume() * (pause.Running() ? 1.0f : PausedMusicShare);
    if (music.GetVolume() != volume)
    {
        music.SetVolume(volume);
    }
}

std::uint64_t PlayState::StateHash() const
{
    ::StateHash hash;
    if (!gamePlay)
    {
        return hash.Value();
    }
    for (const Player* robot : gamePlay->Players())
    {
        for (const float value : {robot->position.x, robot->position.y, robot->core.velocity.x,
                                  robot->core.velocity.y, robot->energy})
        {
            hash.Add(value);
        }
    }
    return hash.Value();
}

// After each step: a checkpoint's hash is recorded, or compared with the recording's; a
// replay that went astray, or has played every step, ends.
void PlayState::CheckStep()
{
    ++steps;
    if (steps % Recording::CheckpointSteps == 0)
    {
        if (recorder)
        {
            recorder->RecordCheckpoint(StateHash());
        }
        if (replay && !replay->Matches(steps, StateHash()))
        {
            Leave();
            return;
        }
    }
    if (replay && replay->Over(steps) && !stateManager->HasPendingState())
    {
        Leave();
    }
}

void PlayState::KeepRecording()
{
    if (!recorder || !shelf || recorder->Steps() == 0)
    {
        return;
    }
    const std::string result =
        gamePlay && gamePlay->won ? gamePlay->victoryText.getString().toAnsiString() : "";
    shelf->Keep(recorder->Finish(result));
    recorder.reset();
}

void PlayState::Leave()
{
    if (replay && replay->After() == MatchReplay::Afterwards::Quit)
    {
        window->close();
        return;
    }
    if (!replay || !stateManager->HasPendingState())
    {
        stateManager->RequestStartState();
    }
}

void PlayState::HandleReplayKey(const sf::Event& event)
{
    if (event.type == sf::Event::KeyReleased)
    {
        keysDown.erase(event.key.code);
        return;
    }
    // A held key repeats its presses: only the first one counts.
    if (event.type != sf::Event::KeyPressed || !keysDown.insert(event.key.code).second)
    {
        return;
    }
    switch (event.key.code)
    {
    case sf::Keyboard::Escape:
        Leave();
        return;
    case sf::Keyboard::Space:
        paused = !paused;
        break;
    case sf::Keyboard::Right:
        fast = !fast;
        break;
    default:
        return;
    }
    stateManager->SetSpeed(paused ? 0u : fast ? 4u : 1u);
    ShowHint(ReplayHint());
}

void PlayState::Cleanup()
{
    KeepRecording();
    if (replay)
    {
        stateManager->SetSpeed(1);
    }
    if (bots)
    {
        bots->StopWatching(*GetEntityManager());
    }
    if (demo)
    {
        bots->DismissDemoBots();
    }
    hint.reset();
    controllerWatch.reset();
    notices = NoticeBoard();
    scene->SetEventSink(nullptr);
    gamePlay.reset();
    spawner.reset();
}

void PlayState::Update(float frameTime)
{
    if (!gamePlay)
    {
        return;
    }
    // The controllers are read as the frame begins, as the menu reads them: what a hand did
    // before the frame moves its robot in this frame, not in the next. Nothing else reads
    // them between one update and the next.
    if (replay)
    {
        frameTime = replay->NextStepTime();
    }
    Controllers().Update();
    AnnounceControllersComingAndGoing();
    notices.Update(frameTime);
    const bool stepRuns = WatchThePause(frameTime);
    KeepMusicVolume();
    if (!stepRuns)
    {
        GetEntityManager()->StandStill();
        return;
    }
    if (recorder)
    {
        recorder->RecordStep(frameTime);
    }
    if (demo)
    {
        WatchForPeople();
    }
    spawner->Update(frameTime);
    StepPhase(frameTime);
    GetDecalManager()->Update(frameTime);
    GetGuiManager()->Update(frameTime);
    gamePlay->Update(frameTime);
    if (bots)
    {
        bots->Think(frameTime);
    }
    CheckStep();
}

// A controller plugged in or pulled out during a match is named at the foot of the screen.
void PlayState::AnnounceControllersComingAndGoing()
{
    if (!controllerWatch)
    {
        return;
    }
    for (const ControllerWatch::Change& change : controllerWatch->Look(Controllers()))
    {
        if (!bots || !bots->Steers(Controllers().GetMouse(change.controller)))
        {
            notices.Add((change.arrived ? "Connected: " : "Disconnected: ") + change.name,
                        NoticePlace, NoticeLength, 32);
        }
    }
}

void PlayState::HandleEvent(const sf::Event& event)
{
    if (replay)
    {
        HandleReplayKey(event);
        return;
    }
    if (!demo && event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::P)
    {
        PressPause();
    }
    if (demo &&
        (event.type == sf::Event::KeyPressed || event.type == sf::Event::MouseButtonPressed))
    {
        EndDemo();
    }
}

void PlayState::EndDemo()
{
    // A key press and a moved mouse may both end the demo; a state already requested is left in
    // place.
    if (!stateManager->HasPendingState())
    {
        stateManager->RequestStartState();
    }
}

void PlayState::StepPhase(float frameTime)
{
    switch (phase)
    {
    case MatchPhase::Starting:
        phaseTimer -= frameTime;
        if (phaseTimer <= 0.0f)
        {
            StartPlayers();
            GetEntityManager()->Update(0.0f);
            gamePlay->PostEvent(EventMessage(EventType::GameStarted));
            music.Play();
            phase = MatchPhase::Playing;
        }
        break;
    case MatchPhase::Playing:
        // Nothing moves while the countdown is shown or once the match is decided.
        if (!gamePlay->countdownRunning && !gamePlay->won)
        {
            GetEntityManager()->Update(frameTime);
        }
        if (gamePlay->won)
        {
            phase = MatchPhase::Ending;
            CountTheMatch();
            if (arenas && !demo && !replay)
            {
                arenas->MatchPlayed();
            }
            phaseTimer = gamePlay->seriesWon ? SeriesEndDelay : EndDelay;
        }
        break;
    case MatchPhase::Ending:
        phaseTimer -= frameTime;
        if (phaseTimer <= 0.0f)
        {
            music.Stop();
            Leave();
            phase = MatchPhase::Starting;
        }
        break;
    }
}

// Every robot still in play carries its mark over its sprites and the sudden death's red.
void PlayState::DrawMarks()
{
    if (!gamePlay)
    {
        return;
    }
    batch.Flush();
    gamePlay->DrawSafeArea();
    for (Player* robot : gamePlay->Players())
    {
        if (robot->Has(EntityFlags::Active) && !robot->Has(EntityFlags::NoCollide) &&
            robot->core.playerState != PlayerState::Exploding)
        {
            robot->DrawMark(*window);
        }
    }
}

void PlayState::StartPlayers()
{
    const std::vector<Player*>& robots = gamePlay->Players();
    if (robots.empty())
    {
        return;
    }
    const float step = 6.2831853f / static_cast<float>(robots.size());
    const sf::Vector2f spawn(static_cast<float>(gamePlay->spawnPoint.x),
                             static_cast<float>(gamePlay->spawnPoint.y));
    float angle = 0.0f;
    for (Player* robot : robots)
    {
        // The first robot stands straight below the spawn point, the others around it.
        robot->position = spawn + sf::Vector2f(std::sin(angle), std::cos(angle)) * 150.0f;
        // Its mask goes along at once: where it stood in the yard may be this arena's void,
        // and the death zone may be tested against it before the robot's own update.
        robot->SetPosition(robot->position);
        robot->core.playerState = PlayerState::Entering;
        robot->Activate();
        angle += step;
    }
}

void PlayState::Draw(float frameTime)
{
    background.Draw(*window);
    batch.Open(*window);
    if (!decalsOnTheFloor)
    {
        for (const auto& decal : GetDecalManager()->GetDecals())
        {
            decal->Draw(frameTime);
        }
    }
    GetEntityManager()->Draw(frameTime);
    DrawMarks();
    GetGuiManager()->Draw(frameTime);
    batch.Close();
    if (gamePlay)
    {
        gamePlay->Draw(frameTime);
    }
    if (standings && gamePlay && gamePlay->won)
    {
        standings->Draw(*window);
    }
    if (pauseScreen && !pause.Running())
    {
        pauseScreen->Draw(*window, pause.SecondsLeft());
    }
    notices.Draw(*window);
    if (hint)
    {
        hint->Draw(frameTime);
    }
    window->display();
    // That was the match's last frame: its pictures go before the menu makes its own. The
    // arena comes back from its file with the next match.
    if (stateManager->HasPendingState())
    {
        background.Release();
        contentManager->ReleaseTexture(arenaPicture);
    }
}
