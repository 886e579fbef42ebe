/*
 * Draws text by having FreeType rasterise one glyph at a time and blending its coverage into a
 * Canvas. The constructor opens the library, then the face. If either fails, face stays null,
 * Measure returns 0 and the drawing methods do nothing. Measuring and drawing share the one face,
 * so each sets the pixel size before loading glyphs.
 */
#include "TextRenderer.h"

#include "Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
FT_Face Face(void* face)
{
    return static_cast<FT_Face>(face);
}
} // namespace

TextRenderer::TextRenderer(const std::string& fontPath)
{
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0)
    {
        return;
    }
    library = ft;
    FT_Face loaded = nullptr;
    if (FT_New_Face(ft, fontPath.c_str(), 0, &loaded) == 0)
    {
        face = loaded;
    }
}

TextRenderer::~TextRenderer()
{
    // The face belongs to the library, which frees its faces when it closes, so the face must go
    // first.
    if (face)
    {
        FT_Done_Face(Face(face));
    }
    if (library)
    {
        FT_Done_FreeType(static_cast<FT_Library>(library));
    }
}

int TextRenderer::Measure(const std::string& text, unsigned pixelSize)
{
    if (!face)
    {
        return 0;
    }
    FT_Set_Pixel_Sizes(Face(face), 0, pixelSize);
    long width = 0;
    for (const char letter : text)
    {
        // Each byte is one character code; a plain char could be negative above 127.
        const auto c = static_cast<unsigned char>(letter);
        if (FT_Load_Char(Face(face), c, FT_LOAD_DEFAULT) == 0)
        {
            // Advances come in 64ths of a pixel: 640 >> 6 gives 10 pixels.
            width += Face(face)->glyph->advance.x >> 6;
        }
    }
    return static_cast<int>(width);
}

void TextRenderer::DrawCentred(Canvas& canvas, const std::string& text, unsigned pixelSize, int x,
                               int y, sf::Color colour)
{
    if (face)
    {
        DrawLeft(canvas, text, pixelSize, x - Measure(text, pixelSize) / 2, y, colour);
    }
}

void TextRenderer::DrawLeft(Canvas& canvas, const std::string& text, unsigned pixelSize, int x,
                            int y, sf::Color colour)
{
    if (!face)
    {
        return;
    }
    int penX = x;
    FT_Set_Pixel_Sizes(Face(face), 0, pixelSize);
    for (const char letter : text)
    {
        const auto c = static_cast<unsigned char>(letter);
        // A glyph that fails to load takes no width, just as in Measure, so centring still agrees.
        if (FT_Load_Char(Face(face), c, FT_LOAD_RENDER) != 0)
        {
            continue;
        }
        const FT_GlyphSlot glyph = Face(face)->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
        {
            for (unsigned column = 0; column < bitmap.width; ++column)
            {
                const unsigned char cover =
                    bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
                sf::Color pixel = colour;
                // Coverage scales the alpha: 200 at coverage 128 gives 100.
                pixel.a = static_cast<sf::Uint8>(colour.a * cover / 255);
                canvas.Blend(penX + glyph->bitmap_left + static_cast<int>(column),
                             y - glyph->bitmap_top + static_cast<int>(row), pixel);
            }
        }
        penX += static_cast<int>(glyph->advance.x >> 6);
    }
}
