/*
 * Holds one module handle for the object's lifetime; the destructor gives it back, so addresses
 * from Function must not outlive the object.
 */
#include "platform/OpenALLibrary.h"

#include <windows.h>

OpenALLibrary::OpenALLibrary() : library(LoadLibraryW(L"OpenAL32.dll")) {}

OpenALLibrary::~OpenALLibrary()
{
    if (library)
    {
        FreeLibrary(static_cast<HMODULE>(library));
    }
}

void* OpenALLibrary::Function(const char* name) const
{
    return library ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name))
                   : nullptr;
}
