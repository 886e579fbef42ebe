/*
 * Asks the kernel about this process and others.
 */
#include "platform/Process.h"

#include <cerrno>
#include <signal.h>
#include <unistd.h>

int Process::Id()
{
    return static_cast<int>(getpid());
}

bool Process::RunsElsewhere(int id)
{
    // Signal 0 only tests for existence; EPERM means the process exists but may not be signalled.
    return id != Id() && (kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

std::filesystem::path Process::Executable()
{
    return "/proc/self/exe";
}
