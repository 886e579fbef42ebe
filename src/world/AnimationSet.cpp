/*
 * Owns animations by name and remembers the last successful lookup.
 */
#include "world/AnimationSet.h"

// The copy's cache stays null, since the other set's pointer leads to an animation this set does
// not own.
AnimationSet::AnimationSet(const AnimationSet& other)
{
    for (const auto& [name, animation] : other.animations)
    {
        animations.emplace(name, std::make_unique<SpriteAnimation>(*animation));
    }
}

void AnimationSet::Add(const std::string& name, std::unique_ptr<SpriteAnimation> animation)
{
    if (animation)
    {
        // A taken name keeps its first animation, so a cached pointer to it stays valid.
        animations.emplace(name, std::move(animation));
    }
}

SpriteAnimation* AnimationSet::Find(const std::string& name)
{
    if (cached != nullptr && cachedName == name)
    {
        return cached;
    }
    const auto found = animations.find(name);
    if (found == animations.end())
    {
        return nullptr;
    }
    cached = found->second.get();
    cachedName = name;
    return cached;
}
