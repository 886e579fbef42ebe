#pragma once

#include <memory>

namespace sf
{
class RenderWindow;
}
class ContentManager;
class DecalManager;
class EntityManager;
class EventSink;
class GuiManager;
class InputManager;

// What the entities of one game state live in: the state's entity, decal and GUI
// managers, and what they reach of the game: its content, window and mice, and during a
// match the rules that take their events. Any of the game's parts may be none (tests).
class Scene
{
public:
    Scene(sf::RenderWindow* window, ContentManager* content, InputManager* input);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    sf::RenderWindow* GetWindow() const { return window; }
    ContentManager* GetContentManager() const { return contentManager; }
    InputManager* GetInputManager() const { return inputManager; }
    EntityManager* GetEntityManager() const { return entityManager.get(); }
    DecalManager* GetDecalManager() const { return decalManager.get(); }
    GuiManager* GetGuiManager() const { return guiManager.get(); }

    // The match rules while a match runs; none otherwise.
    EventSink* GetEventSink() const { return eventSink; }
    void SetEventSink(EventSink* sink) { eventSink = sink; }

private:
    sf::RenderWindow* window;
    ContentManager* contentManager;
    InputManager* inputManager;
    EventSink* eventSink = nullptr;
    // Destroyed in reverse: the GUI first, then the entities, then the decals.
    std::unique_ptr<DecalManager> decalManager;
    std::unique_ptr<EntityManager> entityManager;
    std::unique_ptr<GuiManager> guiManager;
};
