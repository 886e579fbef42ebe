/*
 * Wraps three Win32 questions about processes: the number of this one, whether another still runs,
 * and where the running executable lies.
 */
#include "platform/Process.h"

#include <string>
#include <windows.h>

int Process::Id()
{
    return static_cast<int>(GetCurrentProcessId());
}

bool Process::RunsElsewhere(int id)
{
    if (id == Id())
    {
        return false;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process)
    {
        // Another user's process cannot be looked into, but it runs.
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD exitCode = 0;
    const bool runs = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

std::filesystem::path Process::Executable()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        // A length equal to the buffer's size means the path was cut, so the buffer doubles, from
        // 260 characters to 520, and the call is repeated.
        if (length < name.size())
        {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2);
    }
}
