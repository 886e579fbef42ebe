/*
 * Decodes a PNG held in memory through libpng, a few rows at a time, as four bytes per pixel. Open
 * must succeed first: it checks the signature, sets up libpng and takes the size from the header.
 * NextBand then goes down the picture, keeping its place in nextRow, and ReadEveryBand repeats it
 * to the end. ReadFromMemory moves Reader's position forward only, so one object decodes its
 * picture once.
 */
#include "Core/PngBands.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>

// libpng reports errors by a jump back to the last setjmp, so only plain data lives in the
// functions that set one.
struct PngBands::Reader
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    const char* bytes = nullptr;
    std::size_t left = 0;
};

namespace
{
void ReadFromMemory(png_structp png, png_bytep into, png_size_t count)
{
    auto* reader = static_cast<PngBands::Reader*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below never runs past the end of the file.
    if (count > reader->left)
    {
        png_error(png, "the file ends early");
    }
    std::memcpy(into, reader->bytes, count);
    reader->bytes += count;
    reader->left -= count;
}

// Quiet: a picture libpng cannot read is decoded whole, with the graphics library's words.
void Silently(png_structp, png_const_charp) {}

void Fail(png_structp png, png_const_charp)
{
    // Lands in the setjmp of the function now calling libpng, which then returns false.
    png_longjmp(png, 1);
}

// Reads the header and asks for 8-bit red, green, blue and alpha; false on any error.
bool ReadHeader(PngBands::Reader& reader, png_uint_32& width, png_uint_32& height)
{
    png_structp png = reader.png;
    png_infop info = reader.info;
    // A jump target is valid only while the function that set it is running, so ReadRows sets its
    // own.
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    png_read_info(png, info);
    int depth = 0;
    int colourType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    // Interlaced rows are complete only after several passes, which a single run down the picture
    // cannot give.
    if (interlace != PNG_INTERLACE_NONE)
    {
        return false;
    }
    // Palettes, low-depth greys and transparency entries are expanded, 16-bit samples cut to 8 and
    // grey spread to three colours; an opaque alpha is added only where there is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // NextBand sizes its buffer by four bytes per pixel, so a row of any other length would not
    // fit it.
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * 4;
}

bool ReadRows(PngBands::Reader& reader, std::uint8_t* into, unsigned count, std::size_t rowBytes)
{
    png_structp png = reader.png;
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    for (unsigned row = 0; row < count; ++row)
    {
        png_read_row(png, into + row * rowBytes, nullptr);
    }
    return true;
}
} // namespace

PngBands::PngBands(const std::vector<char>& bytes) : reader(std::make_unique<Reader>()), file(bytes)
{
}

PngBands::~PngBands()
{
    if (reader->png)
    {
        // An Open that stopped halfway may leave info null.
        png_destroy_read_struct(&reader->png, reader->info ? &reader->info : nullptr, nullptr);
    }
}

bool PngBands::Open()
{
    if (file.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file.data()), 0, 8) != 0)
    {
        return false;
    }
    reader->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Silently);
    reader->info = reader->png ? png_create_info_struct(reader->png) : nullptr;
    if (!reader->info)
    {
        return false;
    }
    reader->bytes = file.data();
    reader->left = file.size();
    png_set_read_fn(reader->png, reader.get(), ReadFromMemory);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeader(*reader, width, height))
    {
        return false;
    }
    size = sf::Vector2u(width, height);
    return width > 0 && height > 0;
}

bool PngBands::NextBand(std::vector<std::uint8_t>& colours, unsigned& firstRow, unsigned& rowCount)
{
    if (nextRow >= size.y)
    {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    // The last band may be shorter: 70 rows come as 32, 32 and 6.
    rowCount = std::min(BandRows, size.y - nextRow);
    colours.resize(rowBytes * rowCount);
    if (!ReadRows(*reader, colours.data(), rowCount, rowBytes))
    {
        // Ends the reading for good, so later calls do not go back to libpng after its error.
        nextRow = size.y;
        return false;
    }
    firstRow = nextRow;
    nextRow += rowCount;
    return true;
}

bool PngBands::ReadEveryBand(const BandTaker& take)
{
    std::vector<std::uint8_t> colours;
    unsigned firstRow = 0;
    unsigned rowCount = 0;
    unsigned rowsRead = 0;
    while (NextBand(colours, firstRow, rowCount))
    {
        take(colours.data(), firstRow, rowCount);
        rowsRead += rowCount;
    }
    // NextBand returns false both at the end and on damage; the count tells them apart. With 70
    // rows and damage in the second band it is 32.
    return rowsRead == size.y;
}
