/*
 * Runs the built game as a child process whose standard output comes back through a pipe, and sets
 * up the folder it runs in. That folder has to be made first, since the child enters it before it
 * becomes the game. Output and Wait both empty the pipe into one growing string through Drain, and
 * Running notes the child's end so that it is reaped once.
 */
#include "e2e/GameProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

GameProcess::GameProcess(const fs::path& gameFolder)
{
    int fds[2];
    // dup2 does not carry the close-on-exec flag over, so the game keeps its standard output and
    // neither of the original pipe ends.
    if (pipe2(fds, O_CLOEXEC) != 0)
    {
        return;
    }
    const std::string executable = std::string(TF_GAME_DIR) + "/tinkerfell";
    pid = fork();
    if (pid == 0)
    {
        dup2(fds[1], STDOUT_FILENO);
        if (chdir(gameFolder.c_str()) != 0)
        {
            _exit(127);
        }
        execl(executable.c_str(), "tinkerfell", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, read can report end of file once the game is gone.
    close(fds[1]);
    outputPipe = fds[0];
    fcntl(outputPipe, F_SETFL, O_NONBLOCK);
}

GameProcess::~GameProcess()
{
    if (pid > 0 && !ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (outputPipe >= 0)
    {
        close(outputPipe);
    }
}

void GameProcess::Drain(bool block)
{
    char buffer[4096];
    for (;;)
    {
        if (block)
        {
            pollfd fd{outputPipe, POLLIN, 0};
            poll(&fd, 1, 100);
        }
        const ssize_t n = read(outputPipe, buffer, sizeof buffer);
        if (n > 0)
        {
            output.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        return;
    }
}

bool GameProcess::Running()
{
    if (!ended && pid > 0 && waitpid(pid, &status, WNOHANG) == pid)
    {
        ended = true;
    }
    return pid > 0 && !ended;
}

int GameProcess::Wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running() && std::chrono::steady_clock::now() < deadline)
    {
        // Reading while waiting keeps the pipe from filling up, which would block the game in a
        // write and keep it from ending.
        Drain(true);
    }
    if (Running())
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ended = true;
        return -1;
    }
    Drain(false);
    // A game ended by a signal has no exit code and gives -1, the same as one killed at the
    // timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string& GameProcess::Output()
{
    Drain(false);
    return output;
}

fs::path MakeGameFolder(const fs::path& where, const std::string& settings)
{
    const fs::path built(TF_GAME_DIR);
    fs::copy(built / "Config", where / "Config", fs::copy_options::recursive);
    fs::copy(built / "Content", where / "Content", fs::copy_options::recursive);
    fs::remove(where / "Config" / "Settings.ini");
    if (!settings.empty())
    {
        std::ofstream(where / "Config" / "Settings.ini", std::ios::binary) << settings;
    }
    // Two scripted mice, so the game starts on machines without any.
    std::ofstream(where / "Config" / "MouseKit.ini", std::ios::binary)
        << "[MouseKit]\nBackend = script\nScript = Config/Mice.txt\n";
    std::ofstream(where / "Config" / "Mice.txt", std::ios::binary) << "mouse One\nmouse Two\n";
    return where;
}

long GameProcess::PeakResidentKb() const
{
    // Ask while the game still runs: its entry in /proc goes with the process, and the answer is
    // then 0.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmHWM:", 0) == 0)
        {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}
