/*
 * Turns every backslash into a slash: "a\b/c" becomes "a/b/c".
 */
#include "Core/GamePath.h"

#include <algorithm>

std::string GamePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
