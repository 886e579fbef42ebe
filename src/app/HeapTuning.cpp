#include "app/HeapTuning.h"

#include <malloc.h>

void HeapTuning::Apply()
{
    // Pictures are decoded on worker threads, each of which the C library gives a heap of
    // its own; what the workers free stays in their heaps, tens of megabytes for the whole
    // run. With one heap for all threads that room is used again.
    mallopt(M_ARENA_MAX, 1);
}
