/*
 * Attaches a game state to its surroundings and detaches it again, with initRan making sure that
 * Cleanup only follows a started Init.
 */
#include "state/BaseState.h"

#include "world/Scene.h"

BaseState::BaseState() = default;

BaseState::~BaseState()
{
    // The derived part is already gone here, so Cleanup would be the base's empty one. The owner
    // must call Shutdown before destroying a state, as StateManager does.
    Shutdown();
}

bool BaseState::Initialize(StateManager* manager, sf::RenderWindow* renderWindow,
                           ContentManager* content, InputManager* input)
{
    scene = std::make_unique<Scene>(renderWindow, content, input);
    stateManager = manager;
    if (stateManager == nullptr)
    {
        return false;
    }
    window = renderWindow;
    if (window == nullptr)
    {
        return false;
    }
    contentManager = content;
    if (contentManager == nullptr)
    {
        return false;
    }
    inputManager = input;
    if (inputManager == nullptr)
    {
        return false;
    }
    initRan = true;
    Init();
    return true;
}

void BaseState::Shutdown()
{
    if (initRan)
    {
        // Cleared before Cleanup so that a nested Shutdown cannot run it twice; scene and
        // references are still attached during Cleanup.
        initRan = false;
        Cleanup();
    }
    scene.reset();
    window = nullptr;
    contentManager = nullptr;
    inputManager = nullptr;
    stateManager = nullptr;
}

EntityManager* BaseState::GetEntityManager() const
{
    return scene ? scene->GetEntityManager() : nullptr;
}

DecalManager* BaseState::GetDecalManager() const
{
    return scene ? scene->GetDecalManager() : nullptr;
}

GuiManager* BaseState::GetGuiManager() const
{
    return scene ? scene->GetGuiManager() : nullptr;
}
