#pragma once

#include "Core/IniFile.h"

#include <iostream>
#include <map>
#include <ostream>
#include <string>

// The files that define the robots (the player definitions, the animation-namespaces and
// health-bar files they name), as last read. A robot's definition is read when it joins,
// during play: should the data folder go meanwhile, a file read before keeps its last good
// copy, so no robot is ever made from nothing.
class DefinitionFiles
{
public:
    static constexpr const char* PlayersPath = "Config/Players/Players.ini";

    // The file as it reads now. Once it cannot be opened any more, its last good copy, and
    // `out` hears so once, in one line; a file never read reads as empty, as ever.
    static IniFile Read(const std::string& path, std::ostream& out = std::cout);
    // Reads every player definition and the files they name, so that robots that join later
    // have their copies even when the files have gone before the first of them joins.
    static void ReadPlayers(std::ostream& out = std::cout);

private:
    struct Copy
    {
        IniFile file;
        bool gone = false; // and said so
    };

    // By the file's full path: the same name in another game folder is another file.
    static std::map<std::string, Copy> copies;
};
