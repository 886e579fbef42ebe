#include "Core/ImagePrefetch.h"

#include <SFML/System/Err.hpp>
#include <algorithm>
#include <atomic>

ImagePrefetch::ImagePrefetch(std::vector<std::string> files)
{
    for (std::string& file : files)
    {
        jobs.push_back(Job{std::move(file), nullptr});
    }
    heldErrors = sf::err().rdbuf(nullptr);
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    for (unsigned w = 0; w < count; ++w)
    {
        // Each job is decoded by the one worker that takes it and handed over under the lock.
        workers.emplace_back(
            [this, next]
            {
                for (std::size_t i = (*next)++; i < jobs.size(); i = (*next)++)
                {
                    auto image = std::make_unique<sf::Image>();
                    const bool decoded = image->loadFromFile(jobs[i].file);
                    const std::lock_guard<std::mutex> lock(guard);
                    if (decoded)
                    {
                        jobs[i].image = std::move(image);
                    }
                    jobs[i].done = true;
                    finished.notify_all();
                }
            });
    }
}

// The error messages come back only once no worker can write any more.
ImagePrefetch::~ImagePrefetch()
{
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    sf::err().rdbuf(heldErrors);
}

std::unique_ptr<sf::Image> ImagePrefetch::Take(const std::string& file)
{
    std::unique_lock<std::mutex> lock(guard);
    for (Job& job : jobs)
    {
        if (job.file == file && (job.image || !job.done))
        {
            finished.wait(lock, [&job] { return job.done; });
            return std::move(job.image);
        }
    }
    return nullptr;
}
