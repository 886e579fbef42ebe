#pragma once

// The clock's seconds as the rules read them to seed the shared random generator. The
// live game reads the wall clock; a replay hands back the seconds its match read.
class SecondsClock
{
public:
    virtual ~SecondsClock() = default;
    // Seconds since 1970, as the C library's time() tells them.
    virtual long long Seconds() = 0;

    // The wall clock, shared by everything that is not being recorded or replayed.
    static SecondsClock& Wall();
};
