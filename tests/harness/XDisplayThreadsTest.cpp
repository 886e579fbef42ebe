// Rounds played side by side each open, use and close a display of their own at the same
// moments; the helper must take that from any number of threads. Needs the shared display.
#include "support/XDisplay.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
TEST(XDisplayThreads, OpenTapAndCloseSideBySide)
{
    constexpr int Threads = 8;
    constexpr int Rounds = 200;
    std::atomic<int> opened{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
    {
        threads.emplace_back(
            [&opened]
            {
                for (int round = 0; round < Rounds; ++round)
                {
                    XDisplay x11;
                    if (x11.IsOpen())
                    {
                        // A key nobody listens for, typed on the root window.
                        x11.TapKey(0, 0xffc8);
                        ++opened;
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(opened, Threads * Rounds);
}
} // namespace
