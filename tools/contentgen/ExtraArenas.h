#pragma once

#include <filesystem>

// The arenas beyond the first: each a platform picture and the death-zone mask that matches
// it, in the first arena's look (steel tiles, a striped rim, a red glow over the drop), and a
// small picture of every arena for the start menu's sign.
class ExtraArenas
{
public:
    // Adds the pictures to Content/Gfx and their aliases to the arena list; the first
    // arena's picture must be written already.
    static bool Write(const std::filesystem::path& content);
};
