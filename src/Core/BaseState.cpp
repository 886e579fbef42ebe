/*
 * Brackets a state's own Init and Cleanup with the objects they rely on: Initialize makes the
 * managers and stores the pointers before Init, and Shutdown calls Cleanup before it drops them.
 * The flag initRan ties the two together, so Cleanup runs only after Init was reached.
 */
#include "Core/BaseState.h"

#include "gui/GuiManager.h"
#include "world/DecalManager.h"
#include "world/EntityManager.h"

BaseState::BaseState() = default;

BaseState::~BaseState()
{
    Shutdown();
}

bool BaseState::Initialize(StateManager* manager, sf::RenderWindow* renderWindow,
                           ContentManager* content, InputManager* input)
{
    entityManager = std::make_unique<EntityManager>(this);
    decalManager = std::make_unique<DecalManager>();
    guiManager = std::make_unique<GuiManager>();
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
        // Cleared first, so that a second Shutdown, such as the destructor's, does not clean up
        // again.
        initRan = false;
        Cleanup();
    }
    // The GUI goes first: health bars read the players that the entity manager owns.
    guiManager.reset();
    entityManager.reset();
    decalManager.reset();
    window = nullptr;
    contentManager = nullptr;
    inputManager = nullptr;
    stateManager = nullptr;
}
