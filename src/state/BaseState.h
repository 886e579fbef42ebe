#pragma once

#include <memory>

namespace sf
{
class Event;
class RenderWindow;
} // namespace sf
class StateManager;
class EntityManager;
class DecalManager;
class GuiManager;
class ContentManager;
class InputManager;
class Scene;

// A game state: the start menu or a match. Exactly one runs at a time; the state
// manager initialises it, updates and draws it once per frame, and shuts it down.
class BaseState
{
public:
    BaseState();
    BaseState(const BaseState&) = delete;
    BaseState& operator=(const BaseState&) = delete;
    virtual ~BaseState();

    virtual void Update(float frameTime) = 0;
    // Clears the window, draws the state's frame and presents it.
    virtual void Draw(float frameTime) = 0;
    virtual void Init() {}
    virtual void Cleanup() {}
    // A window event, after the game's own keys have had it.
    virtual void HandleEvent(const sf::Event&) {}
    // Whether Escape is the state's own key, which then does not quit the game.
    virtual bool OwnsEscape() const { return false; }

    // Attaches the state to the game and runs its Init. False when a reference is missing.
    bool Initialize(StateManager* stateManager, sf::RenderWindow* window,
                    ContentManager* contentManager, InputManager* inputManager);
    // Runs Cleanup, destroys the state's scene (its GUI, entities and decals) and lets go
    // of everything attached; a second call does nothing.
    void Shutdown();

    // What the state's entities reach through it; none before Initialize.
    StateManager* GetStateManager() const { return stateManager; }
    sf::RenderWindow* GetWindow() const { return window; }
    ContentManager* GetContentManager() const { return contentManager; }
    InputManager* GetInputManager() const { return inputManager; }
    Scene* GetScene() const { return scene.get(); }
    EntityManager* GetEntityManager() const;
    DecalManager* GetDecalManager() const;
    GuiManager* GetGuiManager() const;

protected:
    ContentManager* contentManager = nullptr;
    InputManager* inputManager = nullptr;
    std::unique_ptr<Scene> scene;
    StateManager* stateManager = nullptr;
    sf::RenderWindow* window = nullptr;

private:
    bool initRan = false;
};
