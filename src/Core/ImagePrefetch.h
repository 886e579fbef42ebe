#pragma once

#include "Core/CollisionMask.h"

#include <memory>
#include <string>
#include <vector>

// Reads and decodes picture files, and makes their collision masks, side by side on worker
// threads, so that loading them afterwards has nothing left to do. The decoded colours are
// dropped as soon as the mask is made: the pictures keep their compressed files, from which
// their textures are made when first drawn.
// The graphics library's error stream is one for all threads and not made for several at
// once: while the workers run, nothing else uses the library, and the stream is set to
// fail, which turns the workers' writes into no-ops. A picture that failed is simply not
// handed out, and loading it again in the usual way reports why.
class ImagePrefetch
{
public:
    struct Picture
    {
        std::vector<char> file;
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
