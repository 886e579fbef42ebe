#pragma once

#include <SFML/Graphics/Image.hpp>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

// Decodes picture files on worker threads while the game opens its window, so that
// loading the content afterwards only has to hand the pictures to the graphics card.
// The graphics library's own error messages are held back while the workers run (its
// error stream is not made for several threads); a picture that failed is simply not
// handed out, and loading it again in the usual way reports why.
class ImagePrefetch
{
public:
    explicit ImagePrefetch(std::vector<std::string> files);
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // The decoded picture of `file`, once it is ready, handed out once; none when it was
    // not asked for or could not be decoded.
    std::unique_ptr<sf::Image> Take(const std::string& file);

private:
    struct Job
    {
        std::string file;
        std::unique_ptr<sf::Image> image;
        bool done = false;
    };

    std::vector<Job> jobs;
    std::mutex guard; // over every job's `image` and `done`
    std::condition_variable finished;
    std::vector<std::thread> workers;
    std::streambuf* heldErrors = nullptr;
};
