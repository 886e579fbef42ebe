#pragma once

#include "world/Entity.h"

#include <memory>
#include <vector>

namespace sf
{
class RenderWindow;
}
class CollisionMap;

// Owns a state's entities: updates them once a frame, tests every eligible pair for
// touching, removes the dead, and draws the active ones in draw order.
class EntityManager
{
public:
    // `window` is where collision maps are drawn when asked for; may be none.
    explicit EntityManager(sf::RenderWindow* window);
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // Takes the entity over. One added while the manager walks its list (from a
    // handler) joins when the walk is over. Returns the entity.
    Entity* AddEntity(std::unique_ptr<Entity> entity);
    void Update(float frameTime);
    // A step of the rules is over: on every 16th, the list is sorted into draw order. The
    // order of the list is also the order of the next steps' updates and touches, so it
    // changes with the steps, never with how often the arena is drawn.
    void EndStep();
    // The rules stand still in this step (a paused match): its end counts for nothing, so the
    // entities keep the order they would have had without it.
    void StandStill() { standingStill = true; }
    // Draws the active entities in the list's order.
    void Draw(float frameTime);
    // The entities in their current order; they stay owned by the manager.
    std::vector<Entity*> GetEntities() const;
    // Destroys every entity.
    void Clear();

    // Whether `a` is drawn beneath `b`. Not a strict weak order when Low, High and plain
    // entities mix, so the draw order is kept with a sort that copes with that.
    static bool DrawsBefore(const Entity& a, const Entity& b);

    bool drawCollisionMaps = false;
    bool drawInactive = false;

private:
    void FindCollisionMaps();
    void Collide(Entity& first, std::size_t from);
    void SortForDrawing();

    bool iterating = false;
    int stepsSinceSort = 0;
    bool standingStill = false; // until the end of this step
    sf::RenderWindow* window;
    std::vector<std::unique_ptr<Entity>> pending;
    std::vector<std::unique_ptr<Entity>> entities;
    std::vector<CollisionMap*> maps; // the entities' (or none), by place, during a step
};
