#pragma once

#include "Core/SpriteAnimation.h"

#include <map>
#include <memory>
#include <string>

// An entity's animations by name, with the last one found kept at hand: an entity
// plays the same animation frame after frame and should not search for it each time.
class AnimationSet
{
public:
    AnimationSet() = default;
    // Every animation copied, each starting at its first frame.
    AnimationSet(const AnimationSet& other);
    AnimationSet& operator=(const AnimationSet&) = delete;

    // Files the animation under `name`, unless that name is taken already.
    void Add(const std::string& name, std::unique_ptr<SpriteAnimation> animation);
    // The animation of that name, or none.
    SpriteAnimation* Find(const std::string& name);

    std::size_t size() const { return animations.size(); }
    auto begin() { return animations.begin(); }
    auto end() { return animations.end(); }
    auto begin() const { return animations.begin(); }
    auto end() const { return animations.end(); }

private:
    std::map<std::string, std::unique_ptr<SpriteAnimation>> animations;
    SpriteAnimation* cached = nullptr;
    std::string cachedName;
};
