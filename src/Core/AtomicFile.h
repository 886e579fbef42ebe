#pragma once

#include <filesystem>
#include <string>

// Writing a file whole or not at all: readers see the old file or the new one, never a
// part of either, and a write that fails leaves nothing of itself behind.
class AtomicFile
{
public:
    // Writes `bytes` into a temporary file beside `file` (".<name>.<process>.tmp"), flushes
    // it to the disk and renames it over `file`, keeping the old file's permissions. On
    // failure `why` says why and the temporary file is gone.
    static bool Replace(const std::filesystem::path& file, const std::string& bytes,
                        std::string& why);
    // The temporary file a write of `file` by the process `pid` goes through first.
    static std::filesystem::path TemporaryFor(const std::filesystem::path& file, int pid);
};
