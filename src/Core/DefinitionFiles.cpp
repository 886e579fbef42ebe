/*
 * Reads an ini file anew when asked and keeps the result under its absolute path, so that a later
 * call that cannot read the file returns the kept copy.
 */
#include "Core/DefinitionFiles.h"

#include "Core/GameFile.h"
#include "Core/GamePath.h"

#include <filesystem>
#include <system_error>

std::map<std::string, DefinitionFiles::Copy> DefinitionFiles::copies;

IniFile DefinitionFiles::Read(const std::string& path, std::ostream& out)
{
    if (path.empty())
    {
        return {};
    }
    std::error_code error;
    const std::string fullPath = std::filesystem::absolute(GamePath(path), error).string();
    std::string text;
    if (GameFile::ReadOrSay(GamePath(path), GameFile::Kind::Settings, text))
    {
        Copy& copy = copies[fullPath];
        // A fresh IniFile leaves no values of the earlier read behind; clearing gone lets a second
        // loss of the file be warned of again.
        copy.file = IniFile();
        copy.file.ReadText(text);
        copy.gone = false;
        return copy.file;
    }
    const auto found = copies.find(fullPath);
    if (found == copies.end())
    {
        return {};
    }
    if (!found->second.gone)
    {
        out << "Warning: " << path
            << " cannot be read any more; the game goes on with the copy read before."
            << std::endl; // said when it happens, whoever reads the game's output
        found->second.gone = true;
    }
    return found->second.file;
}
