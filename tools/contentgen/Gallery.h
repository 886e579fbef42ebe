#pragma once

#include <filesystem>

// Contact sheets for reviewing the generated animations: one picture per sprite sheet,
// one labelled row per animation with its frames side by side on a checkerboard.
class Gallery
{
public:
    // Reads the lists and animation files under `content` and writes <alias>.png files
    // into `folder`; false when nothing could be written.
    static bool Write(const std::filesystem::path& content, const std::filesystem::path& folder);
};
