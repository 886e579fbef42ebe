#include "Core/SoundDevice.h"

#include "platform/OpenALLibrary.h"

#include <iostream>

bool SoundDevice::available = true;

namespace
{
// Whether OpenAL, on which the audio library plays, opens its default device. Its two
// functions are looked up in the library the audio library has loaded already; when they
// cannot be found, nothing is known and sound stays on.
bool DeviceOpens()
{
    const OpenALLibrary openAL;
    if (!openAL.Loaded())
    {
        return true;
    }
    using OpenDevice = void* (*)(const char* name);
    using CloseDevice = char (*)(void* device);
    const auto open = reinterpret_cast<OpenDevice>(openAL.Function("alcOpenDevice"));
    const auto close = reinterpret_cast<CloseDevice>(openAL.Function("alcCloseDevice"));
    bool opens = true;
    if (open && close)
    {
        void* device = open(nullptr);
        opens = device != nullptr;
        if (device)
        {
            close(device);
        }
    }
    return opens;
}
} // namespace

void SoundDevice::Check()
{
    available = DeviceOpens();
    if (!available)
    {
        std::cout << "Sound: no sound device could be opened; playing on silently.\n";
    }
}
