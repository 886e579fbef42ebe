#include "Core/ImagePrefetch.h"

#include "Core/ContentImage.h"
#include "Core/PngBands.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
// The library's error stream set to fail for as long as the object lives, then as it was.
// In the GNU standard library the game is built with, writing to a stream in that state
// only reads its state (the sentry finds it not good, so nothing is written, and sets no
// state while it is not bad), so several threads may try at once.
class FailedErrorStream
{
public:
    FailedErrorStream() : before(sf::err().rdstate()) { sf::err().setstate(std::ios::failbit); }
    ~FailedErrorStream() { sf::err().clear(before); }
    FailedErrorStream(const FailedErrorStream&) = delete;
    FailedErrorStream& operator=(const FailedErrorStream&) = delete;

private:
    std::ios::iostate before;
};

// The mask of a picture file, decoded a band of rows at a time where it can be: the workers
// decoding side by side would otherwise each hold all the colours of a picture, tens of
// megabytes together that loading never uses again.
bool MakeMask(const std::vector<char>& file, CollisionMask& mask)
{
    PngBands bands(file);
    if (bands.Open())
    {
        CollisionMask made(bands.Size());
        if (bands.ReadEveryBand(
                [&made](const std::uint8_t* colours, unsigned firstRow, unsigned rowCount)
                { made.AddRows(colours, firstRow, rowCount); }))
        {
            made.Finish();
            mask = std::move(made);
            return true;
        }
    }
    sf::Image pixels;
    if (!pixels.loadFromMemory(file.data(), file.size()))
    {
        return false;
    }
    mask = CollisionMask(pixels);
    return true;
}
} // namespace

ImagePrefetch::ImagePrefetch(std::vector<std::string> files)
{
    for (std::string& file : files)
    {
        jobs.push_back(Job{std::move(file), nullptr});
    }
    const FailedErrorStream quiet;
    const auto count =
        static_cast<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (std::size_t w = 0; w < std::min(count, jobs.size()); ++w)
    {
        // Each job is decoded by the one worker that takes it; the joins hand them over.
        workers.emplace_back(
            [this, &next]
            {
                for (std::size_t i = next++; i < jobs.size(); i = next++)
                {
                    auto picture = std::make_unique<Picture>();
                    if (ContentImage::ReadFile(jobs[i].file, picture->file) &&
                        MakeMask(picture->file, picture->mask))
                    {
                        jobs[i].picture = std::move(picture);
                    }
                }
            });
    }
    for (std::thread& worker : workers)
    {
        worker.join();
    }
}

std::unique_ptr<ImagePrefetch::Picture> ImagePrefetch::Take(const std::string& file)
{
    for (Job& job : jobs)
    {
        if (job.file == file && job.picture)
        {
            return std::move(job.picture);
        }
    }
    return nullptr;
}
