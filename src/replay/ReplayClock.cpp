/*
 * Hands out stored seconds in turn, then repeats the last, or 0 if there are none.
 */
#include "replay/ReplayClock.h"

long long ReplayClock::Seconds()
{
    if (next < reads.size())
    {
        return reads[next++];
    }
    overrun = true;
    return reads.empty() ? 0 : reads.back();
}
