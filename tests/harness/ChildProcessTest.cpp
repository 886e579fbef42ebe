// What a test starts ends with it: a test that aborts or is killed runs no destructor, and
// an X server or a game it leaves behind would hold a display or the machine's cores.
#include "support/GameProcess.h"
#include "support/PrivateXServer.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace std::chrono_literals;

// Whether the process is gone, a zombie nobody reaped counting as gone.
bool Ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
    {
        return true;
    }
    const std::size_t afterName = line.rfind(')');
    return afterName != std::string::npos && line.compare(afterName, 3, ") Z") == 0;
}

bool EndsWithin(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Ended(pid))
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A stand-in for a test process, forked: it starts a child through `start`, tells its
// process id and then dies by `death` without unwinding. Returns that child's id.
pid_t ChildOfDeadTest(const std::function<pid_t()>& start, int death)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
    {
        return -1;
    }
    const pid_t test = fork();
    if (test == 0)
    {
        close(fds[0]);
        const pid_t started = start();
        if (write(fds[1], &started, sizeof started) != sizeof started)
        {
            _exit(1);
        }
        // Killed before it could end as a test ends.
        pause();
        _exit(1);
    }
    close(fds[1]);
    pid_t started = -1;
    if (test < 0 || read(fds[0], &started, sizeof started) != sizeof started)
    {
        started = -1;
    }
    close(fds[0]);
    if (test > 0)
    {
        kill(test, death);
        int status = 0;
        waitpid(test, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == death) << status;
    }
    return started;
}

// The ways a test dies without running its destructors.
const int Deaths[] = {SIGABRT, SIGKILL};

TEST(TestChildren, APrivateXServerEndsWhenItsTestDies)
{
    for (const int death : Deaths)
    {
        SCOPED_TRACE(::testing::Message() << "test died by signal " << death);
        const pid_t server = ChildOfDeadTest(
            []
            {
                // Left for the kernel: this process never ends normally.
                const auto* started = new PrivateXServer(DisplayVariable::Unchanged);
                return started->Process();
            },
            death);
        ASSERT_GT(server, 0);
        EXPECT_TRUE(EndsWithin(server, 5s));
        if (!Ended(server))
        {
            kill(server, SIGKILL);
        }
    }
}

TEST(TestChildren, AGameEndsWhenItsTestDies)
{
    for (const int death : Deaths)
    {
        SCOPED_TRACE(::testing::Message() << "test died by signal " << death);
        const pid_t game = ChildOfDeadTest(
            []
            {
                GameCommand command;
                command.executable = "/bin/sleep";
                command.arguments = {"60"};
                const auto* started = new GameProcess(command);
                return started->Process();
            },
            death);
        ASSERT_GT(game, 0);
        EXPECT_TRUE(EndsWithin(game, 5s));
        if (!Ended(game))
        {
            kill(game, SIGKILL);
        }
    }
}
} // namespace
