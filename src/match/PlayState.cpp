#include "match/PlayState.h"

#include "Core/ContentManager.h"
#include "gui/GuiManager.h"
#include "gui/HealthBar.h"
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
#include <cmath>
#include <exception>
#include <iostream>

PlayState::PlayState(std::vector<Player*> joined) : joinedPlayers(std::move(joined)) {}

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
    if (const ContentImage* arena = contentManager->GetImage("Arena"))
    {
        background.SetPicture(arena->Texture());
    }
    CopyJoinedPlayers();
    LevelLoader::LoadDecals(*scene);
    GetEntityManager()->Update(0.0f);
    gamePlay->Init();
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
    spawner->Update(frameTime);
    if (music.GetVolume() != stateManager->GetMusicVolume())
    {
        music.SetVolume(stateManager->GetMusicVolume());
    }
    StepPhase(frameTime);
    GetDecalManager()->Update(frameTime);
    GetGuiManager()->Update(frameTime);
    gamePlay->Update(frameTime);
    inputManager->Update();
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
    for (const auto& decal : GetDecalManager()->GetDecals())
    {
        decal->Draw(frameTime);
    }
    GetEntityManager()->Draw(frameTime);
    GetGuiManager()->Draw(frameTime);
    batch.Close();
    if (gamePlay)
    {
        gamePlay->Draw(frameTime);
    }
    window->display();
}
