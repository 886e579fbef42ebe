#include "platform/PlainFile.h"

#include "platform/windows/SystemMessage.h"

#include <algorithm>
#include <filesystem>
#include <windows.h>

namespace
{
HANDLE Handle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}
} // namespace

PlainFile::~PlainFile()
{
    if (handle != -1)
    {
        CloseHandle(Handle(handle));
    }
}

PlainFile::Opened PlainFile::Open(const std::string& path, std::uintmax_t& size, std::string& why)
{
    why.clear();
    // Folders open too (with backup semantics), so that they are told apart rather than
    // failing; others may go on reading, writing or replacing the file meanwhile. The name
    // is read back as the game's paths wrote it (path::string()).
    const HANDLE file = CreateFileW(std::filesystem::path(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_INVALID_NAME)
        {
            return Opened::Missing;
        }
        why = SystemMessage::Of(error);
        return Opened::Failed;
    }
    handle = reinterpret_cast<std::intptr_t>(file);
    // Pipes and devices (CON, NUL, COM1) are not files on a disk.
    if (GetFileType(file) != FILE_TYPE_DISK)
    {
        why = "not a plain file (a pipe or a device)";
        return Opened::NotPlain;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information))
    {
        why = SystemMessage::Of(GetLastError());
        return Opened::Failed;
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    {
        why = "Is a directory";
        return Opened::NotPlain;
    }
    size =
        (static_cast<std::uintmax_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    return Opened::Plain;
}

long long PlainFile::Read(char* into, std::size_t count, std::string& why)
{
    DWORD done = 0;
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!ReadFile(Handle(handle), into, asked, &done, nullptr))
    {
        why = SystemMessage::Of(GetLastError());
        return -1;
    }
    return done;
}
