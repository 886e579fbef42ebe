#include "Core/BaseState.h"

BaseState::~BaseState()
{
    Shutdown();
}

bool BaseState::Initialize(StateManager* manager, sf::RenderWindow* renderWindow,
                           ContentManager* content, InputManager* input)
{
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
        initRan = false;
        Cleanup();
    }
    window = nullptr;
    contentManager = nullptr;
    inputManager = nullptr;
    stateManager = nullptr;
}
