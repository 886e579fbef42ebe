/*
 * Builds the text of a sprite sheet's animation file. Callers join the elements returned by Line
 * into one string, and Write puts the fixed XML frame around it and saves it.
 */
#include "AnimationSheet.h"

#include <fstream>
#include <sstream>

std::string AnimationSheet::Line(const std::string& id, int x, int y, int columns, int frames,
                                 int width, int height, float delay, bool loop)
{
    // Halving as floats keeps the half pixel of odd sizes: a width of 35 gives a pivot of 17.5.
    return Line(id, x, y, columns, frames, width, height, static_cast<float>(width) / 2.0f,
                static_cast<float>(height) / 2.0f, delay, loop);
}

std::string AnimationSheet::Line(const std::string& id, int x, int y, int columns, int frames,
                                 int width, int height, float xPivot, float yPivot, float delay,
                                 bool loop)
{
    std::ostringstream line;
    // The id goes in unescaped, so it must not hold quotes or other characters XML reserves.
    line << "    <Animation Id=\"" << id << "\" PosInSpriteSheetX=\"" << x
         << "\" PosInSpriteSheetY=\"" << y << "\" Columns=\"" << columns << "\" Frames=\"" << frames
         << "\" FrameWidth=\"" << width << "\" FrameHeight=\"" << height << "\" xPivot=\"" << xPivot
         << "\" yPivot=\"" << yPivot << "\" Delay=\"" << delay << "\" Loop=\"" << (loop ? 1 : 0)
         << "\"/>\n";
    return line.str();
}

bool AnimationSheet::Write(const std::filesystem::path& file, const std::string& lines)
{
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<Sheet>\n  <Animations>\n"
        << lines << "  </Animations>\n</Sheet>\n";
    return static_cast<bool>(out);
}
