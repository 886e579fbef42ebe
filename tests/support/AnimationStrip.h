#pragma once

#include "Core/AnimationFile.h"

#include <string>

// The definition of a one-row animation of square frames, as an animation file gives it.
inline AnimationDefinition AnimationStrip(const std::string& id, int frames, int frameSize,
                                          float delay, bool loop)
{
    AnimationDefinition definition;
    definition.id = id;
    definition.columns = frames;
    definition.frames = frames;
    definition.frameWidth = frameSize;
    definition.frameHeight = frameSize;
    definition.delay = delay;
    definition.loop = loop;
    return definition;
}
