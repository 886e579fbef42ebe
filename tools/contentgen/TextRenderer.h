#pragma once

#include <SFML/Graphics/Color.hpp>
#include <string>

class Canvas;

// Writes text into pictures with FreeType, so the generator needs no graphics card.
class TextRenderer
{
public:
    // The DejaVu fonts of Debian's fonts-dejavu-core, which the game also ships.
    static constexpr const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* PlainFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit TextRenderer(const std::string& fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool IsReady() const { return face != nullptr; }
    // Width in pixels of the text at this size.
    int Measure(const std::string& text, unsigned pixelSize);
    // Writes the text with its baseline at y, centred on x.
    void DrawCentred(Canvas& canvas, const std::string& text, unsigned pixelSize, int x, int y,
                     sf::Color colour);
    // Writes the text with its baseline at y, starting at x.
    void DrawLeft(Canvas& canvas, const std::string& text, unsigned pixelSize, int x, int y,
                  sf::Color colour);

private:
    void* library = nullptr;
    void* face = nullptr;
};
