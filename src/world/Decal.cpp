/*
 * Builds an entity around a single animation fetched from the scene's content manager.
 */
#include "world/Decal.h"

#include "Core/ContentManager.h"
#include "world/Scene.h"

#include <SFML/Graphics/RenderWindow.hpp>

Decal::Decal(sf::Vector2f startPosition, Scene* owner, const std::string& animationId,
             const std::string& imageAlias)
    : AnimatedEntity(startPosition, 0.0f, 0, 0.0f, owner)
{
    if (owner && owner->GetContentManager())
    {
        animations.Add(animationId, owner->GetContentManager()->GetAnimation(
                                        animationId, imageAlias, owner->GetWindow()));
    }
    // Without a content manager the name finds no animation, so updating and drawing do nothing.
    animationName = animationId;
}
