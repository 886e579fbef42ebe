#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file opened for reading that is never waited on: whatever stands in its place that is
// not a plain file (a folder, a FIFO, a device) is told apart before a byte is read.
class PlainFile
{
public:
    enum class Opened
    {
        Plain,
        Missing,
        Failed,
        NotPlain // a folder, a FIFO or a device
    };

    PlainFile() = default;
    ~PlainFile();
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;

    // Opens `path` (as std::filesystem::path spells it in a string) and gives its size; `why` says
    // why it is not plain or failed.
    Opened Open(const std::string& path, std::uintmax_t& size, std::string& why);
    // Reads up to `count` bytes into `into`: how many, 0 at the end, -1 with `why` on failure.
    long long Read(char* into, std::size_t count, std::string& why);

private:
    std::intptr_t handle = -1;
};
