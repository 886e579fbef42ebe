/*
 * Copies a text byte by byte, replacing control characters with visible escapes.
 */
#include "Core/Printable.h"

std::string Printable(const std::string& text)
{
    static const char* const Hex = "0123456789abcdef";
    std::string shown;
    for (const char c : text)
    {
        // Unsigned, because bytes from 0x80 up can be negative as char and would pass for control
        // characters in the test below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
        {
            shown += "\\n";
        }
        else if (c == '\r')
        {
            shown += "\\r";
        }
        else if (c == '\t')
        {
            shown += "\\t";
        }
        else if (byte < 0x20 || byte == 0x7f)
        {
            shown += std::string("\\x") + Hex[byte >> 4] + Hex[byte & 15];
        }
        else
        {
            shown += c;
        }
    }
    return shown;
}
