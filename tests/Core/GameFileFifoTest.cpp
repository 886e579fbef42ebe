// Reading the game's files without waiting on a FIFO in a file's place: named pipes in
// the file system are Linux's.
#include "Core/AnimationFile.h"
#include "Core/ContentImage.h"
#include "Core/GameFile.h"
#include "Core/IniFile.h"
#include "Core/PlayerSettings.h"
#include "support/CapturedOutput.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Runs `read` and says whether it came back within seconds. A read stuck on the FIFO is
// let go by opening its other end, so that a failing test ends instead of hanging.
bool FinishesWithoutWaiting(const fs::path& fifo, const std::function<void()>& read)
{
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
    {
        return true;
    }
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
    {
        close(writer);
    }
    done.wait();
    return false;
}

struct FifoCase
{
    const char* reader;
    std::function<bool(const fs::path& folder)> read; // true when something was read
    bool named = true; // whether the reader names the file it refused
};

std::ostream& operator<<(std::ostream& out, const FifoCase& c)
{
    return out << c.reader;
}

class GameFileFifo : public ::testing::TestWithParam<FifoCase>
{
};

// Each reader of settings and content finds a FIFO named Settings.ini in its place.
TEST_P(GameFileFifo, IsRefusedAtOnceAndNamedOnOneLine)
{
    const TempFolder folder;
    fs::create_directories(folder.path / "user");
    fs::create_directories(folder.path / "shipped");
    const fs::path fifo = folder.path / "user" / "Settings.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    bool readSomething = true;
    CapturedOutput output;
    EXPECT_TRUE(
        FinishesWithoutWaiting(fifo, [&] { readSomething = GetParam().read(folder.path); }));
    EXPECT_FALSE(readSomething);
    const std::string said = output.Text();
    const bool named = GetParam().named;
    EXPECT_EQ(said.find(fifo.string() + ": not a plain file") != std::string::npos, named) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), named ? 1 : 0) << said;
}

const fs::path OwnFile = fs::path("user") / "Settings.ini";

INSTANTIATE_TEST_SUITE_P(
    Readers, GameFileFifo,
    ::testing::Values(FifoCase{"IniFile", [](const fs::path& folder)
                               { return !IniFile((folder / OwnFile).string()).empty(); }},
                      FifoCase{"PlayerSettings::Read",
                               [](const fs::path& folder) {
                                   return !PlayerSettings(folder / "shipped", folder / "user")
                                               .Read("Settings.ini")
                                               .empty();
                               }},
                      FifoCase{"PlayerSettings::Save",
                               [](const fs::path& folder)
                               {
                                   // The volume key saves during play: the save fails, and says
                                   // why.
                                   return PlayerSettings(folder / "shipped", folder / "user")
                                       .Save("Settings.ini", "Sound", "MusicVolume", "35");
                               }},
                      FifoCase{"AnimationFile", [](const fs::path& folder)
                               { return AnimationFile().Load((folder / OwnFile).string()); }},
                      FifoCase{"a picture",
                               [](const fs::path& folder) {
                                   return GameFile::MayOpen((folder / OwnFile).string(),
                                                            GameFile::Kind::Picture);
                               }},
                      FifoCase{"a picture's bytes",
                               [](const fs::path& folder)
                               {
                                   std::vector<char> bytes;
                                   return ContentImage::ReadFile((folder / OwnFile).string(),
                                                                 bytes);
                               },
                               // Read quietly on the loading threads: loading it names it.
                               false}));
} // namespace
