#pragma once

#include "Core/CollisionMask.h"

#include <SFML/Graphics/Image.hpp>
#include <memory>
#include <string>
#include <vector>

// Decodes picture files, and makes their collision masks, side by side on worker threads,
// so that loading them afterwards only has to hand each picture to the graphics card.
// The graphics library's error stream is one for all threads and not made for several at
// once: while the workers run, nothing else uses the library, and the stream is set to
// fail, which turns the workers' writes into no-ops. A picture that failed is simply not
// handed out, and loading it again in the usual way reports why.
class ImagePrefetch
{
public:
    struct Picture
    {
        sf::Image pixels;
        CollisionMask mask;
    };

    // Decodes every file; returns once all are done.
    explicit ImagePrefetch(std::vector<std::string> files);
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // The decoded picture of `file`, handed out once; none when it was not asked for or
    // could not be decoded.
    std::unique_ptr<Picture> Take(const std::string& file);

private:
    struct Job
    {
        std::string file;
        std::unique_ptr<Picture> picture;
    };

    std::vector<Job> jobs;
};
