#pragma once

#include <string>

// The system's own words for a Windows error code, on one line.
class SystemMessage
{
public:
    static std::string Of(unsigned long code);
};
