#pragma once

// The OpenAL library the audio library plays on, loaded by this system's name for it, so
// that its functions can be asked for by name.
class OpenALLibrary
{
public:
    OpenALLibrary();
    ~OpenALLibrary();
    OpenALLibrary(const OpenALLibrary&) = delete;
    OpenALLibrary& operator=(const OpenALLibrary&) = delete;

    bool Loaded() const { return library != nullptr; }
    // The address of the function `name`; null when it is missing or nothing was loaded.
    void* Function(const char* name) const;

private:
    void* library = nullptr;
};
