#include "match/PlayState.h"

#include "Core/ContentManager.h"
#include "bots/ArenaShape.h"
#include "bots/BotTeam.h"
#include "gui/GuiManager.h"
#include "gui/GuiText.h"
#include "gui/HealthBar.h"
#include "gui/ReadableText.h"
#include "input/InputManager.h"
#include "match/GamePlay.h"
#include "match/LevelLoader.h"
#include "players/Player.h"
#include "powerups/PowerUpSpawner.h"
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

namespace
{
const sf::Vector2f DemoHintPlace(960.0f, 40.0f);
constexpr unsigned int DemoHintSize = 30;

bool Touched(const MouseState& now, const MouseState& noted)
{
    return now.x != noted.x || now.y != noted.y || now.wheel != noted.wheel ||
           now.left != noted.left || now.right != noted.right;
}
} // namespace

PlayState::PlayState(std::vector<Player*> joined, BotTeam* botTeam, bool demoMatch)
    : joinedPlayers(std::move(joined)), bots(botTeam), demo(demoMatch && botTeam)
{
}

PlayState::~PlayState()
{
    Shutdown();
}

void PlayState::Init()
{
    // Without the music the match is silent, nothing more.
    if (music.OpenFromFile("Content/Music/PlayState.wav"))
    {
        music.SetLoop(true);
        music.SetVolume(stateManager->GetMusicVolume());
    }
    try
    {
        gamePlay = std::make_unique<GamePlay>(*scene);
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
    spawner = std::make_unique<PowerUpSpawner>(*scene);
    phase = MatchPhase::Starting;
    const LevelLoader::LevelSettings level = LevelLoader::LoadLevelSettings();
    phaseTimer = level.startTime;
    gamePlay->spawnPoint = sf::Vector2i(level.playerSpawnX, level.playerSpawnY);
    gamePlay->fieldMiddle = level.fieldMiddle;
    LevelLoader::LoadWalls(*scene);
    background.SetPicture(*contentManager, "Arena");
    CopyJoinedPlayers();
    LevelLoader::LoadDecals(*scene);
    PaintStillDecalsOnTheFloor();
    GetEntityManager()->Update(0.0f);
    gamePlay->Init();
    WatchBots();
}

void PlayState::PaintStillDecalsOnTheFloor()
{
    const auto& decals = GetDecalManager()->GetDecals();
    const auto still = [](const std::unique_ptr<Decal>& decal)
    {
        const SpriteAnimation* animation = decal->FindAnimation(decal->animationName);
        return !animation || animation->GetFrameCount() <= 1;
    };
    decalsOnTheFloor = std::all_of(decals.begin(), decals.end(), still);
    if (!decalsOnTheFloor)
    {
        return;
    }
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
    ArenaShape arena = ArenaShape::FromLevelFile();
    if (const ContentImage* deathZone = contentManager->GetImage("arena_01_collision"))
    {
        arena = arena.MeasuredOn(deathZone->Mask());
    }
    bots->WatchArena(*GetEntityManager(), arena);
    if (!demo)
    {
        return;
    }
    demoHint =
        std::make_unique<GuiText>(contentManager->GetFont("ausprobe"), DemoHintPlace, window);
    demoHint->text.setCharacterSize(DemoHintSize);
    demoHint->text.setString("Demo: move a mouse or press a key to play");
    ReadableText::CentreOn(demoHint->text, DemoHintPlace);
    WatchForPeople();
}

// Ends the demo when a person's controller moved or clicked since it was first noted;
// controllers plugged in meanwhile are noted as they arrive.
void PlayState::WatchForPeople()
{
    for (const Untouched& person : people)
    {
        if (Touched(*person.mouse, person.noted))
        {
            EndDemo();
            return;
        }
    }
    for (; notedControllers < inputManager->GetMouseCount(); ++notedControllers)
    {
        const MouseState* mouse = inputManager->GetMouse(notedControllers);
        if (!bots->Steers(mouse))
        {
            people.push_back(Untouched{mouse, *mouse});
        }
    }
}

void PlayState::CopyJoinedPlayers()
{
    for (Player* menuRobot : joinedPlayers)
    {
        auto robot = std::make_unique<Player>(*menuRobot);
        robot->scene = scene.get();
        GetGuiManager()->Add(robot->ReleaseHealthBar());
        gamePlay->AddPlayer(robot.get());
        Entity* added = GetEntityManager()->AddEntity(std::move(robot));
        added->Deactivate();
    }
}

void PlayState::Cleanup()
{
    if (bots)
    {
        bots->StopWatching(*GetEntityManager());
    }
    if (demo)
    {
        bots->DismissDemoBots();
    }
    demoHint.reset();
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
    inputManager->Update();
    if (demo)
    {
        WatchForPeople();
    }
    spawner->Update(frameTime);
    if (music.GetVolume() != stateManager->GetMusicVolume())
    {
        music.SetVolume(stateManager->GetMusicVolume());
    }
    StepPhase(frameTime);
    GetDecalManager()->Update(frameTime);
    GetGuiManager()->Update(frameTime);
    gamePlay->Update(frameTime);
    if (bots)
    {
        bots->Think(frameTime);
    }
}

void PlayState::HandleEvent(const sf::Event& event)
{
    if (demo &&
        (event.type == sf::Event::KeyPressed || event.type == sf::Event::MouseButtonPressed))
    {
        EndDemo();
    }
}

void PlayState::EndDemo()
{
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
            phaseTimer = EndDelay;
        }
        break;
    case MatchPhase::Ending:
        phaseTimer -= frameTime;
        if (phaseTimer <= 0.0f)
        {
            music.Stop();
            stateManager->RequestStartState();
            phase = MatchPhase::Starting;
        }
        break;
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
    GetGuiManager()->Draw(frameTime);
    batch.Close();
    if (gamePlay)
    {
        gamePlay->Draw(frameTime);
    }
    if (demoHint)
    {
        demoHint->Draw(frameTime);
    }
    window->display();
    // That was the match's last frame: its pictures go before the menu makes its own. The
    // arena comes back from its file with the next match.
    if (stateManager->HasPendingState())
    {
        background.Release();
        contentManager->ReleaseTexture("Arena");
    }
}
