#pragma once

#include <filesystem>
#include <string>

// Writes the animation file that describes the frames of one generated sprite sheet.
class AnimationSheet
{
public:
    // One <Animation> element; its pivot is the middle of the frame.
    static std::string Line(const std::string& id, int x, int y, int columns, int frames, int width,
                            int height, float delay, bool loop);
    // The same with the pivot given, in pixels from the frame's top-left.
    static std::string Line(const std::string& id, int x, int y, int columns, int frames, int width,
                            int height, float xPivot, float yPivot, float delay, bool loop);
    // The whole file around the given elements.
    static bool Write(const std::filesystem::path& file, const std::string& lines);
};
