#include "support/PrivateXServer.h"

#include "support/EndsWithTest.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{
// The first line the child writes to `fd`, waiting up to `timeout` for it.
std::string ReadLine(int fd, std::chrono::milliseconds timeout)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline)
    {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
        {
            continue;
        }
        if (read(fd, &c, 1) != 1 || c == '\n')
        {
            break;
        }
        line += c;
    }
    return line;
}

// Starts an Xvfb that picks a free display number itself and tells it through a pipe.
// Without -noreset the X server would drop the virtual mice whenever its last client
// leaves. Returns the process id, or -1, and the display name in `display`.
pid_t StartXvfb(std::string& display)
{
    int fds[2];
    if (pipe(fds) != 0)
    {
        return -1;
    }
    const std::string fd = std::to_string(fds[1]);
    const pid_t test = getpid();
    const pid_t pid = fork();
    if (pid == 0)
    {
        // Stopped as the destructor stops it, so that it removes its lock file.
        EndWithTest(test, SIGTERM);
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const std::string number = pid > 0 ? ReadLine(fds[0], 10s) : std::string();
    close(fds[0]);
    if (pid > 0 && number.empty())
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    display = ":" + number;
    return pid;
}
} // namespace

PrivateXServer::PrivateXServer(DisplayVariable variable)
{
    server = StartXvfb(display);
    if (server > 0 && variable == DisplayVariable::Set)
    {
        environment = std::make_unique<ScopedEnvironment>("DISPLAY", display);
    }
}

PrivateXServer::~PrivateXServer()
{
    environment.reset();
    if (server > 0)
    {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
}
