#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Standard output collected for as long as the object lives.
class CapturedOutput
{
public:
    CapturedOutput() : previous(std::cout.rdbuf(collected.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(previous); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    std::string Text() const { return collected.str(); }

private:
    std::ostringstream collected;
    std::streambuf* previous;
};
