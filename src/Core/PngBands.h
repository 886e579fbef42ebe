#pragma once

#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A PNG file's picture decoded a band of rows at a time into the colours the graphics library's
// own reader gives (8-bit red, green, blue, alpha), so that a window-sized picture goes onto
// the graphics card without all its colours in memory at once: decoded whole, the reader
// holds two copies of them besides the texture.
class PngBands
{
public:
    static constexpr unsigned BandRows = 32;

    // `bytes` must outlive the reading.
    explicit PngBands(const std::vector<char>& bytes);
    ~PngBands();
    PngBands(const PngBands&) = delete;
    PngBands& operator=(const PngBands&) = delete;

    // False when the file is not a PNG read this way (interlaced ones are not): it is then
    // decoded whole.
    bool Open();
    sf::Vector2u Size() const { return size; }
    // The next band of rows, from `firstRow` on; false after the last or when the file turns
    // out to be damaged.
    bool NextBand(std::vector<std::uint8_t>& colours, unsigned& firstRow, unsigned& rowCount);
    // Hands every band in turn to `take` (its colours, first row and row count); true when
    // the bands covered the whole picture, false when the file turned out to be damaged.
    using BandTaker = std::function<void(const std::uint8_t*, unsigned, unsigned)>;
    bool ReadEveryBand(const BandTaker& take);

    // libpng's state for one file, and how much of the file it has read.
    struct Reader;

private:
    std::unique_ptr<Reader> reader;
    const std::vector<char>& file;
    sf::Vector2u size;
    unsigned nextRow = 0;
};
