#pragma once

#include <filesystem>
#include <string>

// Putting a new file in an old one's place in one step, the way this system makes that
// safe against a crash midway.
class FileReplacement
{
public:
    // Writes `bytes` into `temporary` (replacing what a save cut short left there), flushes
    // it to the disk and moves it over `file`, keeping the old file's permissions where the
    // system has them. On failure `why` says why and `temporary` is gone.
    static bool Write(const std::filesystem::path& temporary, const std::filesystem::path& file,
                      const std::string& bytes, std::string& why);
};
