#pragma once

#include "support/TestSystem.h"

#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under the system's temporary folder, removed again with the object.
class TempFolder
{
public:
    TempFolder() : path(MakeFreshFolder(std::filesystem::temp_directory_path(), "tinkerfell-")) {}
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes `content` byte for byte to `relative` below the folder, making folders.
    std::filesystem::path Write(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    std::filesystem::path path;
};

// Makes a folder the working directory for as long as the object lives.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(const std::filesystem::path& folder)
        : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path previous;
};
