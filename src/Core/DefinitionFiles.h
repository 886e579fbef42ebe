#pragma once

#include "Core/IniFile.h"

#include <iostream>
#include <map>
#include <ostream>
#include <string>

// The game's definition files (robots, power-ups, the level, the commentator), as last
// read. They are read during play, when a robot joins, a power-up is made or a match
// starts: should the data folder go meanwhile, a file read before keeps its last good
// copy, so nothing is ever made from nothing.
class DefinitionFiles
{
public:
    // The file as it reads now. Once it cannot be opened any more, its last good copy, and
    // `out` hears so once, in one line; a file never read reads as empty, as ever.
    static IniFile Read(const std::string& path, std::ostream& out = std::cout);

private:
    struct Copy
    {
        IniFile file;
        bool gone = false; // and said so
    };

    // By the file's full path: the same name in another game folder is another file.
    static std::map<std::string, Copy> copies;
};
