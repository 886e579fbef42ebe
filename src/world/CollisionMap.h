#pragma once

#include "Core/CollisionMask.h"

#include <SFML/System/Vector2.hpp>
#include <memory>

class Entity;
namespace sf
{
class RenderTarget;
class Texture;
} // namespace sf

// The shape an entity touches others with: a black-on-white mask placed with its pivot
// on the entity's position, and the integer box around it. Entities that can touch
// others have it as their second base.
class CollisionMap
{
public:
    struct Bounds
    {
        int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
        bool operator==(const Bounds& o) const
        {
            return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
        }
    };

    // A map without a mask never overlaps anything.
    CollisionMap();
    // A mask that belongs to someone else (the content manager) and outlives the map.
    CollisionMap(const CollisionMask* borrowedMask, sf::Vector2f pivot);
    // A mask made for this map alone, from an animation frame.
    CollisionMap(std::unique_ptr<CollisionMask> ownMask, sf::Vector2f pivot);
    // Same mask (a mask made for the original stays as long as either needs it) and
    // pivot; the box starts at zero.
    CollisionMap(const CollisionMap& other);
    CollisionMap& operator=(const CollisionMap&) = delete;
    virtual ~CollisionMap();

    virtual void OnCollision(Entity* other);
    // Draws the mask where it stands (a debugging aid).
    virtual void DrawDebug(sf::RenderTarget& window);
    // Places the mask's pivot on `position` and recomputes the box.
    virtual void SetPosition(sf::Vector2f position);

    const Bounds& GetBounds() const { return bounds; }
    sf::Vector2f GetPivot() const { return pivot; }
    sf::Vector2f GetMaskPosition() const { return maskPosition; }
    const CollisionMask* GetMask() const { return mask.get(); }

private:
    // Where the box's whole coordinates fall in the mask, worked out by SetPosition so
    // that the pixel test does no float work.
    struct Placement;
    friend bool PixelOverlap(const CollisionMap& first, const CollisionMap& second);

    Bounds bounds;
    sf::Vector2f pivot;
    sf::Vector2f maskPosition;
    // Owned, and shared with copies, when made for this map; else it owns nothing.
    std::shared_ptr<const CollisionMask> mask;
    std::unique_ptr<Placement> placement; // with a mask only
    // Made on the first DrawDebug only: maps are made often (every bullet), drawn rarely.
    std::unique_ptr<sf::Texture> debugTexture;
};

// Whether the masks of two entities touch, sampled on every second column and row of
// their boxes' intersection. The first entity's mask counts a pixel as solid when its red
// channel is 0, the second's when its green and blue channels are. False when either
// entity has no collision map.
bool PixelOverlap(Entity* a, Entity* b);
// The same for two maps at hand.
bool PixelOverlap(const CollisionMap& first, const CollisionMap& second);
