// The running game as the system knows it: what saves are named after, whether another
// game's save may still be going on, and where the game's own file lies.
#include "platform/Process.h"

#include <gtest/gtest.h>

namespace
{
TEST(Process, OnlyAnotherRunningProcessCountsAsRunningElsewhere)
{
    struct Case
    {
        const char* what;
        int id;
        bool runs;
    };
    // No system hands out a number this large, nor one that is not a multiple of four
    // (Windows): nothing runs under it.
    const int nobody = 2147483647;
    const Case cases[] = {
        {"this process, which is not saving yet", Process::Id(), false},
        {"a number no process has", nobody, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Process::RunsElsewhere(c.id), c.runs) << c.what;
    }
}

TEST(Process, TheExecutableIsThisProgramsOwnFile)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(Process::Executable(), error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_TRUE(std::filesystem::is_regular_file(real));
    EXPECT_EQ(real.stem().string(), "tinkerfell_tests");
}
} // namespace
