/*
 * Passes each wall-clock reading on after appending it to the list.
 */
#include "replay/RecordingClock.h"

long long RecordingClock::Seconds()
{
    reads.push_back(wall.Seconds());
    return reads.back();
}
