/*
 * Writes the new content to the temporary file, flushes it, and only then moves it over the old
 * one, so the old file stays whole until the new one is complete. A failure at a later step than
 * opening removes the temporary file.
 */
#include "platform/FileReplacement.h"

#include "platform/windows/SystemMessage.h"

#include <algorithm>
#include <windows.h>

namespace fs = std::filesystem;

namespace
{
bool WriteAll(HANDLE file, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size())
    {
        // WriteFile counts in 32 bits, so a larger text goes out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three.
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(text.size() - written, 1u << 30));
        DWORD done = 0;
        if (!WriteFile(file, text.data() + written, chunk, &done, nullptr) || done == 0)
        {
            return false;
        }
        written += done;
    }
    return true;
}
} // namespace

bool FileReplacement::Write(const fs::path& temporary, const fs::path& file,
                            const std::string& text, std::string& why)
{
    // A fresh file; one that a save cut short left behind is overwritten.
    HANDLE written = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (written == INVALID_HANDLE_VALUE)
    {
        why = SystemMessage::Of(GetLastError());
        return false;
    }
    bool done = WriteAll(written, text) && FlushFileBuffers(written);
    // Read before CloseHandle, which may replace the last error.
    DWORD error = done ? 0 : GetLastError();
    // Opened without sharing, the temporary file cannot be moved until this handle is closed.
    CloseHandle(written);
    // The move reaches the disk before it returns.
    if (done && !MoveFileExW(temporary.c_str(), file.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        done = false;
        error = GetLastError();
    }
    if (!done)
    {
        why = SystemMessage::Of(error);
        DeleteFileW(temporary.c_str());
    }
    return done;
}
