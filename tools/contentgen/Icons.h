#pragma once

#include <filesystem>

// The game's application icon, the green robot ball rolling up and to the right, in every
// size a desktop's icon theme looks for.
class Icons
{
public:
    // The sizes, in pixels, of the square icons: the theme's usual ones from a menu entry's
    // 16 up to an application grid's 256.
    static constexpr unsigned Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

    // Writes <N>x<N>/apps/tinkerfell.png for every size under `theme`, an icon theme's
    // folder such as hicolor; false when a picture could not be written.
    static bool Write(const std::filesystem::path& theme);

private:
    static bool WriteIcon(const std::filesystem::path& file, unsigned size);
};
