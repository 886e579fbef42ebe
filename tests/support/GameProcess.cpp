/*
 * Starts the built game as a child process with its output on a pipe, and lets a test wait for it,
 * read what it printed and measure its memory. The constructor forks and execs. After that, text
 * moves from the pipes into the strings only when Drain runs, which Wait, Output and Errors call.
 * Running collects the exit status once and sets `ended`, which Wait and the destructor rely on
 * before they signal `pid`. The folder functions lay out a game folder and name the places the
 * child's environment points to.
 */
#include "support/GameProcess.h"

#include "support/ChildEnvironment.h"
#include "support/EndsWithTest.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Both names are used twice: for the child's environment, and in UserSettingsFolder and
// ReplayFolder, where tests look for the files. The two uses must agree.
constexpr const char* ConfigHome = "config-home";
constexpr const char* DataHome = "data-home";

// The test's environment with DISPLAY and the player's settings folder replaced when they
// are given; the player's data folder (the replays) lies beside the settings folder.
std::vector<std::string> GameEnvironment(const std::string& display, const fs::path& configHome)
{
    std::vector<std::string> settings;
    if (!display.empty())
    {
        settings.push_back("DISPLAY=" + display);
    }
    if (!configHome.empty())
    {
        // Made absolute here, because the child changes its working directory before the game
        // reads these variables. A config home of g/config-home gives g/data-home for the data.
        settings.push_back("XDG_CONFIG_HOME=" + fs::absolute(configHome).string());
        settings.push_back("XDG_DATA_HOME=" +
                           fs::absolute(configHome.parent_path() / DataHome).string());
    }
    return EnvironmentWith(settings);
}

// Appends what the pipe holds now; false once it has nothing more to give.
bool ReadAvailable(int fd, std::string& text)
{
    if (fd < 0)
    {
        return false;
    }
    char buffer[4096];
    for (;;)
    {
        // One call takes at most 4096 bytes, so Drain repeats it. End of file and an empty
        // non-blocking pipe both end in false; only an interrupted read is tried again.
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
        {
            text.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        return false;
    }
}
} // namespace

fs::path BuiltGame()
{
    return fs::path(TF_GAME_DIR) / "tinkerfell";
}

GameCommand InGameFolder(const fs::path& gameFolder, const std::vector<std::string>& arguments)
{
    GameCommand command;
    command.arguments = {"--data", gameFolder.string()};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    command.workingDirectory = gameFolder;
    command.configHome = gameFolder / ConfigHome;
    return command;
}

GameProcess::GameProcess(const fs::path& gameFolder, ErrorStream errorStream,
                         const std::string& display)
    : GameProcess(InGameFolder(gameFolder), errorStream, display)
{
}

GameProcess::GameProcess(const GameCommand& command, ErrorStream errorStream,
                         const std::string& display)
{
    // Each early return below leaves `pid` at -1, so Running is false and Wait returns -1.
    // Close-on-exec keeps the pipe ends from leaking into programs the test starts.
    int fds[2];
    int errorFds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0)
    {
        return;
    }
    if (command.outputClosed)
    {
        // With no reading end left before the fork, the game's first write already meets a broken
        // pipe.
        close(fds[0]);
        fds[0] = -1;
    }
    if (errorStream == ErrorStream::Collected && pipe2(errorFds, O_CLOEXEC) != 0)
    {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    // Made absolute before the child leaves the test's working directory.
    const std::string executable = fs::absolute(command.executable).string();
    // The strings and pointer lists are built before the fork: in a child forked from a process
    // with several threads, allocating memory could deadlock.
    std::vector<std::string> words = {executable};
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    const std::vector<char*> argv = NullEnded(words);
    std::vector<std::string> variables = GameEnvironment(display, command.configHome);
    const std::vector<char*> environment = NullEnded(variables);
    const pid_t test = getpid();
    pid = fork();
    if (pid == 0)
    {
        EndWithTest(test, SIGKILL);
        // The copy made by dup2 does not carry close-on-exec, so it survives the exec while the
        // original descriptors close.
        dup2(fds[1], STDOUT_FILENO);
        if (errorFds[1] >= 0)
        {
            dup2(errorFds[1], STDERR_FILENO);
        }
        if (chdir(command.workingDirectory.c_str()) != 0)
        {
            // _exit skips the test's own exit handlers and buffered output, which the child has
            // inherited. Wait reports this failure as status 127.
            _exit(127);
        }
        execve(executable.c_str(), argv.data(), environment.data());
        _exit(127);
    }
    // While the test held a writing end itself, the pipe would never report end of file.
    close(fds[1]);
    outputPipe = fds[0];
    if (outputPipe >= 0)
    {
        // Non-blocking, so that Output can be called while the game is running and silent. The
        // game's writing end still blocks.
        fcntl(outputPipe, F_SETFL, O_NONBLOCK);
    }
    if (errorFds[1] >= 0)
    {
        close(errorFds[1]);
        errorPipe = errorFds[0];
        fcntl(errorPipe, F_SETFL, O_NONBLOCK);
    }
}

GameProcess::~GameProcess()
{
    // The check on `pid` matters: kill with -1 would signal every process the user may signal. The
    // waitpid leaves no zombie behind.
    if (pid > 0 && !ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    for (int fd : {outputPipe, errorPipe})
    {
        if (fd >= 0)
        {
            close(fd);
        }
    }
}

void GameProcess::Drain(bool block)
{
    if (block)
    {
        // Both pipes are watched: a game blocked on a full error pipe would never end.
        pollfd fds[] = {{outputPipe, POLLIN, 0}, {errorPipe, POLLIN, 0}};
        // poll skips a negative descriptor, so with a closed output this is a plain pause of up to
        // 100 ms, not a busy loop.
        poll(fds, errorPipe >= 0 ? 2 : 1, 100);
    }
    bool more = true;
    while (more)
    {
        // Both results are stored before they are combined; a direct || would skip the error pipe
        // whenever there was output.
        const bool readOutput = ReadAvailable(outputPipe, output);
        const bool readErrors = ReadAvailable(errorPipe, errors);
        more = readOutput || readErrors;
    }
}

bool GameProcess::Running()
{
    // Once waitpid has collected the child, its id may be given to another process, so `ended`
    // prevents a second wait or a kill.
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
        // Emptying the pipes while waiting keeps a talkative game from blocking on a full one. The
        // wait may overrun the timeout by about 100 ms.
        Drain(true);
    }
    if (Running())
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ended = true;
        return -1;
    }
    // Picks up what the game wrote between the last Drain and its end.
    Drain(false);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string& GameProcess::Output()
{
    Drain(false);
    return output;
}

const std::string& GameProcess::Errors()
{
    Drain(false);
    return errors;
}

fs::path MakeGameFolder(const fs::path& where, const std::string& settings)
{
    const fs::path built(TF_GAME_DIR);
    fs::create_directories(where);
    fs::copy(built / "Config", where / "Config", fs::copy_options::recursive);
    fs::copy(built / "Content", where / "Content", fs::copy_options::recursive);
    // Empty `settings` leave the folder with no settings file at all, not with an empty one.
    fs::remove(where / "Config" / "Settings.ini");
    if (!settings.empty())
    {
        std::ofstream(where / "Config" / "Settings.ini", std::ios::binary) << settings;
    }
    // Two scripted mice, so the game starts on machines without any. They play in game time:
    // on a slow machine a scripted round takes longer but comes out the same.
    std::ofstream(where / "Config" / "MouseKit.ini", std::ios::binary)
        << "[MouseKit]\nBackend = script\nScript = Config/Mice.txt\nFrameTime = 10\n";
    std::ofstream(where / "Config" / "Mice.txt", std::ios::binary) << "mouse One\nmouse Two\n";
    return where;
}

fs::path UserSettingsFolder(const fs::path& gameFolder)
{
    return gameFolder / ConfigHome / "tinkerfell";
}

fs::path ReplayFolder(const fs::path& gameFolder)
{
    return gameFolder / DataHome / "tinkerfell" / "replays";
}

long GameProcess::PeakResidentKb() const
{
    return StatusKb("VmHWM:");
}

long GameProcess::ResidentKb() const
{
    return StatusKb("VmRSS:");
}

long GameProcess::StatusKb(const std::string& field) const
{
    std::ifstream statusFile("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(statusFile, line))
    {
        // Matches only at the start of the line. For "VmRSS:   5120 kB", stol skips the blanks,
        // stops at the unit and gives 5120. An ended process has no such line, which leads to the
        // 0 below.
        if (line.rfind(field, 0) == 0)
        {
            return std::stol(line.substr(field.size()));
        }
    }
    return 0;
}

bool WaitFor(const std::function<bool()>& seen, std::chrono::milliseconds timeout)
{
    // `seen` is called before each pause but not after the deadline, so a timeout of zero returns
    // false without calling it.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end)
    {
        if (seen())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
