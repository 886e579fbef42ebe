#pragma once

#include <iostream>
#include <streambuf>

// Keeps the game's loading and match-start lines out of a benchmark's table while it lives.
class QuietLog
{
public:
    QuietLog() : kept(std::cout.rdbuf(nullptr)) {}
    ~QuietLog() { std::cout.rdbuf(kept); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    std::streambuf* kept;
};
