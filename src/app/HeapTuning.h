#pragma once

// How the C library's heap is set up for the game, before anything large is allocated.
class HeapTuning
{
public:
    static void Apply();
};
