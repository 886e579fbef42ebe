// PNG files of every colour kind, decoded a band of rows at a time, give the colours the
// graphics library's own reader gives for the whole file.
#include "Core/PngBands.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>
#include <png.h>

namespace
{
struct Written
{
    std::vector<char> bytes;
};

// libpng calls this with one piece of the file after another, so appending them in order builds
// the whole file. The io pointer is the Written given to png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Written*>(png_get_io_ptr(png));
    out->bytes.insert(out->bytes.end(), data, data + length);
}

// A vector has nothing to flush, but the function is still needed: given null, libpng would fall
// back on its own flush, which takes the io pointer for a FILE.
void NoFlush(png_structp) {}

// A PNG of `width` x `height` pixels of one colour kind; every sample of it differs from its
// neighbours', so a row or channel out of place shows.
std::vector<char> MakePng(int colourType, int depth, int interlace, png_uint_32 width,
                          png_uint_32 height)
{
    Written out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a value other than zero. The
    // caller then gets an empty vector in place of a half-written file.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, width, height, depth, colourType, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
    {
        // All sixteen entries differ in colour and in alpha, so a wrong index shows. Alpha runs
        // from 0 for entry 0 to 15 * 17 = 255 for entry 15, which covers clear, half-clear and
        // solid pixels.
        png_color palette[16];
        png_byte alpha[16];
        for (int n = 0; n < 16; ++n)
        {
            palette[n] =
                png_color{static_cast<png_byte>(n * 16), static_cast<png_byte>(255 - n * 9),
                          static_cast<png_byte>(n * 5)};
            alpha[n] = static_cast<png_byte>(n * 17);
        }
        png_set_PLTE(png, info, palette, 16);
        png_set_tRNS(png, info, alpha, 16, nullptr);
    }
    png_write_info(png, info);
    // Rows are counted in bytes, not pixels: 37 pixels take 148 bytes as 8-bit RGBA but 19 as
    // 4-bit palette entries, the last byte being half used.
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_byte> rows(rowBytes * height);
    for (png_size_t n = 0; n < rows.size(); ++n)
    {
        // Palette samples must stay below 16, the number of entries. At 4 bits a byte holds two
        // pixels, and times 17 puts the index in both halves: 5 becomes 85, or 0x55. The other
        // kinds may use any byte value, so the sum simply wraps. The row number shifts each row's
        // pattern against the one above.
        rows[n] = static_cast<png_byte>(colourType == PNG_COLOR_TYPE_PALETTE
                                            ? ((n * 7 + n / rowBytes) % 16) * (depth == 4 ? 17 : 1)
                                            : n * 37 + n / rowBytes * 11);
    }
    // These point into rows, which must not change its size from here until the image is written.
    std::vector<png_bytep> pointers;
    for (png_uint_32 y = 0; y < height; ++y)
    {
        pointers.push_back(rows.data() + y * rowBytes);
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out.bytes;
}

// Every band read, joined; false when reading stopped early.
bool ReadInBands(const std::vector<char>& file, std::vector<std::uint8_t>& colours)
{
    // The size check at the end counts everything in `colours`, so the caller has to pass it in
    // empty.
    PngBands bands(file);
    if (!bands.Open())
    {
        return false;
    }
    std::vector<std::uint8_t> band;
    unsigned firstRow = 0;
    unsigned rowCount = 0;
    unsigned expectedRow = 0;
    while (bands.NextBand(band, firstRow, rowCount))
    {
        // Bands must follow each other without gap or overlap, and none may be empty or larger
        // than BandRows.
        if (firstRow != expectedRow || rowCount == 0 || rowCount > PngBands::BandRows)
        {
            return false;
        }
        colours.insert(colours.end(), band.begin(), band.end());
        expectedRow += rowCount;
    }
    // NextBand returns false both at the end and on damaged data, so the row count tells the two
    // apart. Each pixel takes four bytes whatever the file's colour kind, and the cast keeps the
    // product from overflowing unsigned.
    return expectedRow == bands.Size().y &&
           colours.size() == static_cast<std::size_t>(bands.Size().x) * bands.Size().y * 4;
}

TEST(PngBands, EveryColourKindComesOutAsTheLibrarysReaderGivesIt)
{
    struct Case
    {
        const char* name;
        int colourType;
        int depth;
    };
    const Case cases[] = {
        {"red, green, blue and alpha", PNG_COLOR_TYPE_RGBA, 8},
        {"red, green and blue", PNG_COLOR_TYPE_RGB, 8},
        {"16-bit red, green, blue and alpha", PNG_COLOR_TYPE_RGBA, 16},
        {"grey", PNG_COLOR_TYPE_GRAY, 8},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"palette with see-through entries", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette of 4-bit entries", PNG_COLOR_TYPE_PALETTE, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // More rows than a band, and not a whole number of bands.
        const std::vector<char> file =
            MakePng(c.colourType, c.depth, PNG_INTERLACE_NONE, 37, PngBands::BandRows * 2 + 5);
        sf::Image whole;
        ASSERT_TRUE(whole.loadFromMemory(file.data(), file.size()));
        std::vector<std::uint8_t> colours;
        ASSERT_TRUE(ReadInBands(file, colours));
        const std::uint8_t* expected = whole.getPixelsPtr();
        // Only the length of `colours` bounds this comparison; ReadInBands has already made sure
        // that it is width times height times four.
        EXPECT_TRUE(std::equal(colours.begin(), colours.end(), expected));
    }
}

TEST(PngBands, WhatItDoesNotReadIsLeftToTheWholeFileReader)
{
    const std::vector<char> file =
        MakePng(PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, 20, PngBands::BandRows * 3);
    ASSERT_FALSE(file.empty());
    // Half the file still has its header, so Open succeeds, and the missing data is noticed only
    // while bands are read. A caller therefore cannot take a successful Open as proof that all
    // rows will come.
    std::vector<char> cut(file.begin(), file.begin() + static_cast<long>(file.size() / 2));
    std::vector<char> notPng(file.size(), 'x');
    const std::vector<char> empty;
    // Adam7 spreads the rows over seven passes, so the top rows are not finished until the last
    // pass and cannot be given out band by band.
    const std::vector<char> interlaced =
        MakePng(PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7, 20, 20);
    struct Case
    {
        const char* name;
        // A reference, so the vectors above must outlive the cases.
        const std::vector<char>& bytes;
        bool opens;
    };
    for (const Case& c : {Case{"cut off half-way", cut, true}, Case{"not a PNG", notPng, false},
                          Case{"interlaced", interlaced, false}, Case{"empty", empty, false}})
    {
        SCOPED_TRACE(c.name);
        PngBands bands(c.bytes);
        EXPECT_EQ(bands.Open(), c.opens);
        std::vector<std::uint8_t> colours;
        EXPECT_FALSE(ReadInBands(c.bytes, colours));
    }
}
} // namespace
