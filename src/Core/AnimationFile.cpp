/*
 * Turns the XML text of a sheet's animation file into a list of animation definitions. Load
 * fetches the text and hands it to Parse, which builds the document; ReadDocument then walks its
 * elements, and ReadElement fills one definition from each or rejects it. Both Load and Parse
 * empty the list first, so a failed call leaves no animations of an earlier file behind.
 */
#include "Core/AnimationFile.h"

#include "Core/GameFile.h"
#include "Core/GamePath.h"
#include "Core/IniFile.h"

#include <tinyxml2.h>

namespace
{
// A missing attribute is found before anything is written to the animation, but the size checks
// come last, so after false it may be filled in and the caller has to drop it.
bool ReadElement(const tinyxml2::XMLElement& element, AnimationDefinition& animation)
{
    // The assignments below pick values by position, so a name added in the middle shifts every
    // index after it.
    const char* names[] = {"Id",
                           "PosInSpriteSheetX",
                           "PosInSpriteSheetY",
                           "Columns",
                           "Frames",
                           "FrameWidth",
                           "FrameHeight",
                           "xPivot",
                           "yPivot",
                           "Delay",
                           "Loop"};
    const char* values[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
    {
        values[i] = element.Attribute(names[i]);
        if (values[i] == nullptr)
        {
            return false;
        }
    }
    animation.id = values[0];
    animation.firstX = ToInt(values[1]);
    animation.firstY = ToInt(values[2]);
    animation.columns = ToInt(values[3]);
    animation.frames = ToInt(values[4]);
    animation.frameWidth = ToInt(values[5]);
    animation.frameHeight = ToInt(values[6]);
    animation.pivot = sf::Vector2f(ToFloat(values[7]), ToFloat(values[8]));
    animation.delay = ToFloat(values[9]);
    // Any number other than 1, such as 2, means no loop.
    animation.loop = ToInt(values[10]) == 1;
    // Without a column, a frame or a frame size there is nothing to cut out of the sheet.
    const auto within = [](int value, int most) { return value >= 1 && value <= most; };
    return animation.columns >= 1 && within(animation.frames, AnimationFile::MaxFrames) &&
           within(animation.frameWidth, AnimationFile::MaxFrameSize) &&
           within(animation.frameHeight, AnimationFile::MaxFrameSize);
}

std::vector<AnimationDefinition> ReadDocument(const tinyxml2::XMLDocument& document)
{
    std::vector<AnimationDefinition> animations;
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* list = root ? root->FirstChildElement("Animations") : nullptr;
    const tinyxml2::XMLElement* element = list ? list->FirstChildElement("Animation") : nullptr;
    // Only the first element is looked up by name; the siblings after it are tried whatever they
    // are called.
    for (; element != nullptr; element = element->NextSiblingElement())
    {
        AnimationDefinition animation;
        if (ReadElement(*element, animation))
        {
            animations.push_back(std::move(animation));
        }
    }
    return animations;
}
} // namespace

std::string AnimationFile::PathFor(const std::string& imageAlias)
{
    return GamePath("Content\\Animations\\" + imageAlias + ".xml");
}

bool AnimationFile::Load(const std::string& path)
{
    animations.clear();
    std::string text;
    if (!GameFile::ReadOrSay(GamePath(path), GameFile::Kind::Settings, text))
    {
        return false;
    }
    return Parse(text.data(), text.size());
}

bool AnimationFile::Parse(const char* text, std::size_t size)
{
    animations.clear();
    tinyxml2::XMLDocument document;
    if (document.Parse(text, size) != tinyxml2::XML_SUCCESS)
    {
        return false;
    }
    // A well-formed document without an Animations list still succeeds, with an empty result.
    animations = ReadDocument(document);
    return true;
}
