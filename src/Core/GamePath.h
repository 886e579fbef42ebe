#pragma once

#include <string>

// The game's data paths are written with "\" in some places and "/" in others; both
// separate folders, so every path is opened with "/" here.
std::string GamePath(std::string path);
