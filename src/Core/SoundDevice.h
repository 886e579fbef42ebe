#pragma once

// Whether the game can make sound at all. Without a sound device every sound object of
// the audio library reports errors on every use, thousands of lines a second, so the game
// then makes none and plays on silently.
class SoundDevice
{
public:
    // Tries once to open the sound device the audio library would play on, and closes it
    // again. When none opens, says so in one line and turns sound off for the whole run.
    static void Check();
    // False once Check found no device.
    static bool Available() { return available; }

private:
    static bool available;
};
