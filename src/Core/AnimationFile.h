#pragma once

#include <SFML/System/Vector2.hpp>
#include <string>
#include <vector>

// One <Animation> element of a sheet's animation file, as written there.
struct AnimationDefinition
{
    std::string id;
    int firstX = 0;
    int firstY = 0;
    int columns = 1;
    int frames = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    sf::Vector2f pivot;
    float delay = 0.0f;
    bool loop = false;
};

// The XML file that describes the animations of one sprite sheet:
//   <AnyRoot><Animations><Animation Id=".." .../> ...further elements... </Animations></AnyRoot>
class AnimationFile
{
public:
    // Most frames one animation may have; longer ones are not real animations.
    static constexpr int MaxFrames = 100000;
    // Widest and highest frame; no sheet the game can put on a graphics card is larger.
    static constexpr int MaxFrameSize = 8192;

    // The path of the animation file of the sheet loaded under `imageAlias`.
    static std::string PathFor(const std::string& imageAlias);

    // Reads the file; false (and no animations) when it is missing or not well-formed.
    bool Load(const std::string& path);
    bool Parse(const char* text, std::size_t size);

    // The usable animations in document order. Elements that lack an attribute or
    // describe no frames (or impossible ones) are left out.
    const std::vector<AnimationDefinition>& Animations() const { return animations; }

private:
    std::vector<AnimationDefinition> animations;
};
