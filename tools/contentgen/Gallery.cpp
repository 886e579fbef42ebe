/*
 * Lays the frames of each animation side by side on a labelled row, so that a wrong cell, size or
 * frame count can be seen. Write gathers alias and picture pairs from the list files, then looks
 * for an animation file named after each alias. Its entries become Animation records, which
 * ContactSheet measures, fits a canvas to and paints into one PNG per alias. Measuring and
 * painting both go through Scale, which keeps the two in step.
 */
#include "Gallery.h"

#include "Canvas.h"
#include "TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tinyxml2.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int LabelWidth = 300;
constexpr int Gap = 6;
constexpr int LargestFrame = 160; // bigger frames are shown scaled down

struct Animation
{
    std::string id;
    int x = 0, y = 0, columns = 1, frames = 1, width = 0, height = 0;
    float delay = 0.0f;
    bool loop = false;

    // Cells run left to right, then down. With 4 columns of 200 by 18, frame 5 lies one cell right
    // and one row down, at x + 200, y + 18.
    sf::IntRect Frame(int i) const
    {
        return {x + (i % columns) * width, y + (i / columns) * height, width, height};
    }
    // Shrinks by the longer side and does not enlarge: 224 by 52 gives about 0.71, while a
    // 64-pixel frame stays at 1.
    float Scale() const
    {
        return std::min(1.0f, static_cast<float>(LargestFrame) /
                                  static_cast<float>(std::max(width, height)));
    }
};

// Alias → picture file, from every list the generator wrote.
std::map<std::string, fs::path> Pictures(const fs::path& content)
{
    std::map<std::string, fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(content / "Lists"))
    {
        std::ifstream list(entry.path());
        std::string alias, file;
        // Reads two words at a time, split at white space, so neither alias nor path may hold a
        // blank. A repeated alias keeps the entry read last.
        while (list >> alias >> file)
        {
            // Listed paths begin with the content folder's own name, so they are joined to its
            // parent: Content/Gfx/X.png under out/Content becomes out/Content/Gfx/X.png.
            pictures[alias] = content.parent_path() / file;
        }
    }
    return pictures;
}

// Returns an empty list when the file cannot be parsed or lacks the expected elements;
// ContactSheet turns that into false.
std::vector<Animation> Animations(const fs::path& file)
{
    std::vector<Animation> animations;
    tinyxml2::XMLDocument document;
    if (document.LoadFile(file.string().c_str()) != tinyxml2::XML_SUCCESS)
    {
        return animations;
    }
    const auto* list = document.FirstChildElement("Sheet");
    list = list ? list->FirstChildElement("Animations") : nullptr;
    for (auto* e = list ? list->FirstChildElement("Animation") : nullptr; e;
         e = e->NextSiblingElement("Animation"))
    {
        Animation a;
        a.id = e->Attribute("Id") ? e->Attribute("Id") : "";
        a.x = e->IntAttribute("PosInSpriteSheetX");
        a.y = e->IntAttribute("PosInSpriteSheetY");
        // Frame divides by columns, so a zero or missing attribute is raised to 1.
        a.columns = std::max(1, e->IntAttribute("Columns"));
        a.frames = std::max(1, e->IntAttribute("Frames"));
        a.width = e->IntAttribute("FrameWidth");
        a.height = e->IntAttribute("FrameHeight");
        a.delay = e->FloatAttribute("Delay");
        a.loop = e->IntAttribute("Loop") == 1;
        animations.push_back(a);
    }
    return animations;
}

void Checkerboard(Canvas& canvas, int left, int top, int width, int height)
{
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            canvas.Blend(left + x, top + y,
                         dark ? sf::Color(70, 70, 80) : sf::Color(110, 110, 122));
        }
    }
}

// One frame, scaled by `scale`, blended over a checkerboard at (left, top).
void PutFrame(Canvas& canvas, const sf::Image& sheet, const sf::IntRect& frame, float scale,
              int left, int top)
{
    const int width = std::max(1, static_cast<int>(static_cast<float>(frame.width) * scale));
    const int height = std::max(1, static_cast<int>(static_cast<float>(frame.height) * scale));
    Checkerboard(canvas, left, top, width, height);
    const sf::Vector2u size = sheet.getSize();
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Dividing by the scale leads back to the source pixel, without smoothing: at 0.5,
            // column 3 shows source column 6.
            const int sx = frame.left + static_cast<int>(static_cast<float>(x) / scale);
            const int sy = frame.top + static_cast<int>(static_cast<float>(y) / scale);
            // getPixel does not check its coordinates, so a frame reaching past the sheet has to
            // be caught here.
            if (sx >= 0 && sy >= 0 && sx < static_cast<int>(size.x) &&
                sy < static_cast<int>(size.y))
            {
                canvas.Blend(left + x, top + y,
                             sheet.getPixel(static_cast<unsigned>(sx), static_cast<unsigned>(sy)));
            }
            else
            {
                canvas.Blend(left + x, top + y, sf::Color(255, 0, 255)); // outside the sheet
            }
        }
    }
}

std::string Describe(const Animation& a)
{
    std::ostringstream text;
    text << a.frames << (a.frames == 1 ? " frame, " : " frames, ") << a.delay << " ms"
         << (a.loop ? ", loops" : ", once");
    return text.str();
}

bool ContactSheet(const std::string& alias, const fs::path& picture,
                  const std::vector<Animation>& animations, const fs::path& output)
{
    sf::Image sheet;
    if (animations.empty() || !sheet.loadFromFile(picture.string()))
    {
        return false;
    }
    // Measuring pass: 50 pixels for the title, then the widest row and the sum of the row heights.
    // These sums must match the steps of left and top in the drawing pass, or frames would run off
    // the canvas. 24 frames of 200 by 18 shrink to 160 wide, so their row needs 300 + 24 * 166 =
    // 4284.
    int width = LabelWidth, height = 50;
    for (const Animation& a : animations)
    {
        width = std::max(width,
                         LabelWidth +
                             a.frames *
                                 (static_cast<int>(static_cast<float>(a.width) * a.Scale()) + Gap));
        height += std::max(44, static_cast<int>(static_cast<float>(a.height) * a.Scale())) + Gap;
    }
    Canvas canvas(static_cast<unsigned>(width), static_cast<unsigned>(height),
                  sf::Color(30, 30, 38));
    TextRenderer bold(TextRenderer::BoldFont);
    TextRenderer plain(TextRenderer::PlainFont);
    bold.DrawLeft(canvas, alias + "  (" + picture.filename().string() + ")", 22, 8, 30,
                  sf::Color(235, 240, 255));
    int top = 50;
    for (const Animation& a : animations)
    {
        bold.DrawLeft(canvas, a.id, 15, 8, top + 18, sf::Color(220, 230, 255));
        plain.DrawLeft(canvas, Describe(a), 13, 8, top + 36, sf::Color(160, 170, 190));
        int left = LabelWidth;
        for (int i = 0; i < a.frames; ++i)
        {
            PutFrame(canvas, sheet, a.Frame(i), a.Scale(), left, top);
            left += static_cast<int>(static_cast<float>(a.width) * a.Scale()) + Gap;
        }
        top += std::max(44, static_cast<int>(static_cast<float>(a.height) * a.Scale())) + Gap;
    }
    return canvas.Save((output / (alias + ".png")).string());
}
} // namespace

bool Gallery::Write(const fs::path& content, const fs::path& folder)
{
    fs::create_directories(folder);
    const std::map<std::string, fs::path> pictures = Pictures(content);
    bool wroteAny = false;
    for (const auto& [alias, picture] : pictures)
    {
        const fs::path file = content / "Animations" / (alias + ".xml");
        // Aliases without an animation file, such as masks, are skipped and do not affect the
        // result.
        if (fs::exists(file))
        {
            // The call stands before the ||, since after it a first success would keep the
            // remaining sheets from being drawn.
            wroteAny = ContactSheet(alias, picture, Animations(file), folder) || wroteAny;
        }
    }
    return wroteAny;
}
