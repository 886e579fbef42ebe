#pragma once

#include <string>

// `text` as a message can show it on its one line: line ends, tabs and every other control
// character written as escapes ("\n", "\r", "\t", "\x1b"); all other bytes as they are.
std::string Printable(const std::string& text);
