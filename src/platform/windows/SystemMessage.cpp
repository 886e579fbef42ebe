/*
 * Turns a Windows error code into text, falling back to the bare number when the system has no
 * message for it.
 */
#include "platform/windows/SystemMessage.h"

#include <windows.h>

std::string SystemMessage::Of(unsigned long code)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    // FormatMessageA allocated this buffer and the string above has copied it; after a failure the
    // pointer is null, which LocalFree accepts.
    LocalFree(text);
    // The system ends its messages with a full stop and a line break.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == '.' || message.back() == ' '))
    {
        message.pop_back();
    }
    return message;
}
