#pragma once

#include "world/AnimatedEntity.h"
#include "world/CollisionMap.h"

#include <string>
#include <vector>

class Player;

// The floor pad in the menu's yard: lit while robots stand on it. It counts the robots
// the entity manager reports touching it since its own last update.
class StartBox : public AnimatedEntity, public CollisionMap
{
public:
    // `mask` is not owned; without one the box never counts a contact.
    StartBox(const CollisionMask* mask, sf::Vector2f position, const std::string& animationPrefix,
             Scene* scene, sf::Vector2f pivot);

    void Update(float frameTime) override;
    void Draw(float frameTime) override;
    void OnActivate() override;
    void OnCollision(Entity* other) override;

    int ContactCount() const { return contactCount; }
    const std::vector<Player*>& TouchingPlayers() const { return touchingPlayers; }

private:
    std::string ShownAnimation() const;

    std::vector<Player*> touchingPlayers; // not owned
    int contactCount = 0;
};
