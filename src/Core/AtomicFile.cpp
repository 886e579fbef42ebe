/*
 * Names a temporary file beside the target and leaves the replacing to FileReplacement.
 */
#include "Core/AtomicFile.h"

#include "platform/FileReplacement.h"
#include "platform/Process.h"

namespace fs = std::filesystem;

bool AtomicFile::Replace(const fs::path& file, const std::string& text, std::string& why)
{
    return FileReplacement::Write(TemporaryFor(file, Process::Id()), file, text, why);
}

fs::path AtomicFile::TemporaryFor(const fs::path& file, int pid)
{
    // For saves/a.ini and process 42 this gives saves/.a.ini.42.tmp.
    return file.parent_path() /
           ("." + file.filename().string() + "." + std::to_string(pid) + ".tmp");
}
