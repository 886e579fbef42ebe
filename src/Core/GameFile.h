#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Opening the files the game reads: settings, lists, scripts, pictures, sounds, fonts and
// music. Whatever stands in a file's place that is not a plain file (a FIFO, a device, a
// folder) is never waited on, and a file far larger than any real one of its kind is never
// read: both are refused, as unreadable, before a byte of them is read.
class GameFile
{
public:
    enum class Kind
    {
        Settings, // settings, level and definition files, content lists, animation files
        Script,   // a mouse script: a recording can run long
        Replay,   // a recorded match
        Picture,
        Sound,
        Font,
        Music // streamed while it plays, so never read whole
    };

    enum class Outcome
    {
        Read,
        Missing,
        Failed, // it could not be opened or read
        Refused // not a plain file, or too large for its kind
    };

    // The largest file of `kind` the game reads, in bytes: far beyond any real one.
    static std::uintmax_t Largest(Kind kind);

    // Reads the whole of `path`; `why` says why it was not read (empty when it is missing).
    static Outcome Read(const std::string& path, Kind kind, std::string& bytes, std::string& why);
    static Outcome Read(const std::string& path, Kind kind, std::vector<char>& bytes,
                        std::string& why);
    // Reads the whole of `path`; a refused file is named on one line of standard output.
    static bool ReadOrSay(const std::string& path, Kind kind, std::string& bytes);
    // Whether a library that opens files itself may open `path`: false after one line of
    // standard output when it is refused. A missing file may be opened: the library says so.
    static bool MayOpen(const std::string& path, Kind kind);

private:
    // Says why `path` was refused, on one line.
    static void SayRefused(const std::string& path, Kind kind, const std::string& why);
};
