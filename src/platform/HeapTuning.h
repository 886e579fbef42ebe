#pragma once

// How the C library's heap is set up for the game: one heap for every thread from the
// start, and once loading is done, pictures in blocks of their own.
class HeapTuning
{
public:
    // Before anything large is allocated.
    static void Apply();
    // Once the content is loaded: hands back what loading freed, and from then on gives
    // the large blocks that come and go with the menu and the match (decoded pictures,
    // textures, the backdrops scaled to the window) mappings of their own.
    static void AfterLoading();
    // Once a new state has shown its first frame: hands back what its predecessor freed.
    static void AfterStateSwitch();

    // Blocks from this size on are mapped on their own once loading is done: a
    // window-sized picture is several times as large.
    static constexpr int OwnMappingFrom = 1024 * 1024; // bytes
};
