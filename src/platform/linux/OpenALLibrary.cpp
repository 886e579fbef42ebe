/*
 * Holds one dlopen handle for the object's lifetime; addresses from Function must not be used
 * after it.
 */
#include "platform/OpenALLibrary.h"

#include <dlfcn.h>

OpenALLibrary::OpenALLibrary() : library(dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL)) {}

OpenALLibrary::~OpenALLibrary()
{
    if (library)
    {
        dlclose(library);
    }
}

void* OpenALLibrary::Function(const char* name) const
{
    return library ? dlsym(library, name) : nullptr;
}
