#include "platform/HeapTuning.h"

#include <malloc.h>

void HeapTuning::Apply()
{
    // Pictures are decoded on worker threads, each of which the C library gives a heap of
    // its own; what the workers free stays in their heaps, tens of megabytes for the whole
    // run. With one heap for all threads that room is used again.
    mallopt(M_ARENA_MAX, 1);
}

void HeapTuning::AfterLoading()
{
    // Loading freed far more than it keeps; that goes back to the system now rather than
    // being carried through the whole run.
    malloc_trim(0);
    // The C library raises its threshold for blocks of their own to the size of the
    // largest such block freed, so after the first window-sized picture went, the next
    // ones came from the shared heap, whose freed room was kept in pieces too scattered to
    // take them: the game grew by one such picture every few rounds for as long as it ran.
    // A fixed threshold gives each of them back when it goes. Start-up keeps the rising
    // threshold: there it reuses room for the many pictures it decodes, at a third of the
    // time fresh mappings take.
    mallopt(M_MMAP_THRESHOLD, OwnMappingFrom);
}

void HeapTuning::AfterStateSwitch()
{
    // The first menu's pictures took room loading had freed, in the shared heap; once the
    // graphics library has let go of them, that room goes back to the system as the later
    // copies' blocks of their own do.
    malloc_trim(0);
}
