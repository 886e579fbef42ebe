#include "world/EntityManager.h"

#include "world/CollisionMap.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <algorithm>

namespace
{
// Whether a map can touch anything at all: the pixel test finds nothing without a mask.
bool HasMask(const CollisionMap* map)
{
    return map && map->GetMask();
}

// Whether the boxes meet; the pixel test finds nothing where they do not.
bool BoxesMeet(const CollisionMap::Bounds& a, const CollisionMap::Bounds& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}
} // namespace

EntityManager::EntityManager(sf::RenderWindow* debugWindow) : window(debugWindow) {}

EntityManager::~EntityManager()
{
    Clear();
}

Entity* EntityManager::AddEntity(std::unique_ptr<Entity> entity)
{
    Entity* added = entity.get();
    if (!entity)
    {
        return nullptr;
    }
    if (iterating)
    {
        pending.push_back(std::move(entity));
    }
    else
    {
        entities.push_back(std::move(entity));
    }
    return added;
}

void EntityManager::Update(float frameTime)
{
    iterating = true;
    FindCollisionMaps();
    std::vector<Entity*> removals;
    for (std::size_t i = 0; i < entities.size(); ++i)
    {
        Entity& entity = *entities[i];
        if (entity.Has(EntityFlags::Dead))
        {
            removals.push_back(&entity);
            continue;
        }
        if (!entity.Has(EntityFlags::Active))
        {
            continue;
        }
        entity.Update(frameTime);
        if (!entity.Has(EntityFlags::NoCollide))
        {
            Collide(entity, i + 1);
        }
    }
    for (Entity* dead : removals)
    {
        const auto found = std::find_if(entities.begin(), entities.end(),
                                        [dead](const auto& owned) { return owned.get() == dead; });
        if (found != entities.end())
        {
            entities.erase(found);
        }
    }
    iterating = false;
    for (auto& added : pending)
    {
        entities.push_back(std::move(added));
    }
    pending.clear();
}

// Once per entity and step instead of twice per pair: with a couple of hundred bullets in
// flight the pairs run into the tens of thousands.
void EntityManager::FindCollisionMaps()
{
    maps.clear();
    for (const auto& entity : entities)
    {
        maps.push_back(entity->GetCollisionMap());
    }
}

// Tests `first`, just updated (it is entity `from` - 1), against every later entity of the
// list. The boxes are read as they are now, so a move during this step counts.
void EntityManager::Collide(Entity& first, std::size_t from)
{
    CollisionMap* firstMap = maps[from - 1];
    if (!HasMask(firstMap))
    {
        return;
    }
    for (std::size_t j = from; j < entities.size(); ++j)
    {
        // Most pairs are far apart: the cheapest question comes first.
        CollisionMap* otherMap = maps[j];
        if (!HasMask(otherMap) || !BoxesMeet(firstMap->GetBounds(), otherMap->GetBounds()))
        {
            continue;
        }
        Entity& other = *entities[j];
        if (!other.Has(EntityFlags::Active) || !first.Has(EntityFlags::Collides) ||
            !other.Has(EntityFlags::Collides) || other.Has(EntityFlags::NoCollide) ||
            (first.Has(EntityFlags::Static) && other.Has(EntityFlags::Static)))
        {
            continue;
        }
        if (PixelOverlap(*firstMap, *otherMap))
        {
            firstMap->OnCollision(&other);
            otherMap->OnCollision(&first);
        }
    }
}

void EntityManager::EndStep()
{
    if (standingStill)
    {
        standingStill = false;
        return;
    }
    ++stepsSinceSort;
    if (stepsSinceSort > 15)
    {
        SortForDrawing();
        stepsSinceSort = 0;
    }
}

void EntityManager::Draw(float frameTime)
{
    iterating = true;
    for (const auto& entity : entities)
    {
        if (!entity->Has(EntityFlags::Active) && !drawInactive)
        {
            continue;
        }
        if (drawCollisionMaps && entity->Has(EntityFlags::Collides) && window)
        {
            if (CollisionMap* map = entity->GetCollisionMap())
            {
                map->DrawDebug(*window);
            }
        }
        entity->Draw(frameTime);
    }
    iterating = false;
}

bool EntityManager::DrawsBefore(const Entity& a, const Entity& b)
{
    using namespace EntityFlags;
    if (a.Has(Low) && b.Has(High))
    {
        return true;
    }
    if (a.Has(High) && b.Has(Low))
    {
        return false;
    }
    if (a.Has(Underlay) != b.Has(Underlay))
    {
        return a.Has(Underlay);
    }
    return a.position.y < b.position.y;
}

// A merge sort of our own: it only ever compares, moves within the list and ends,
// whatever the comparison answers (library sorts may run off the end when the order is
// inconsistent).
void EntityManager::SortForDrawing()
{
    std::vector<std::unique_ptr<Entity>> buffer(entities.size());
    for (std::size_t width = 1; width < entities.size(); width *= 2)
    {
        for (std::size_t left = 0; left < entities.size(); left += 2 * width)
        {
            const std::size_t middle = std::min(left + width, entities.size());
            const std::size_t right = std::min(left + 2 * width, entities.size());
            std::size_t i = left;
            std::size_t j = middle;
            std::size_t out = left;
            while (i < middle && j < right)
            {
                // Take from the right run only when it belongs strictly before.
                buffer[out++] = DrawsBefore(*entities[j], *entities[i]) ? std::move(entities[j++])
                                                                        : std::move(entities[i++]);
            }
            while (i < middle)
            {
                buffer[out++] = std::move(entities[i++]);
            }
            while (j < right)
            {
                buffer[out++] = std::move(entities[j++]);
            }
        }
        entities.swap(buffer);
    }
}

std::vector<Entity*> EntityManager::GetEntities() const
{
    std::vector<Entity*> list;
    list.reserve(entities.size());
    for (const auto& entity : entities)
    {
        list.push_back(entity.get());
    }
    return list;
}

void EntityManager::Clear()
{
    iterating = true;
    entities.clear();
    pending.clear();
    iterating = false;
}
