// What `cmake --install` puts in place: the game and its data, and what a desktop needs to
// list it, checked as the desktop's own tools check them.
#include "install/InstalledTree.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using InstalledTree::Prefix;
using InstalledTree::RunCommand;

namespace
{
// These are relative to Prefix() and must not begin with a slash: joining a path with an absolute
// one drops the prefix, and the checks would look at the running system instead.
const fs::path DesktopEntry = "share/applications/tinkerfell.desktop";
const fs::path AppStream = "share/metainfo/org.tinkerfell.tinkerfell.metainfo.xml";
const fs::path ManualPage = "share/man/man6/tinkerfell.6.gz";
const fs::path Documents = "share/doc/tinkerfell";

std::string Read(const fs::path& file)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, so a search for its content fails.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string Unzipped(const fs::path& file)
{
    // With -c the unpacked text goes to the output and the installed file stays as it is. The
    // quotes keep a path with spaces in one piece. When gzip fails the result is empty, and the
    // checks on the text fail.
    const InstalledTree::CommandResult unzipped = RunCommand("gzip -dc '" + file.string() + "'");
    return unzipped.status == 0 ? unzipped.output : "";
}

TEST(InstalledFiles, HoldsTheGameAndEverythingADesktopLooksFor)
{
    for (const fs::path& file :
         {InstalledTree::Executable, InstalledTree::Data / "Config/Settings.ini",
          InstalledTree::Data / "Config/MouseKit.ini",
          InstalledTree::Data / "Content/Gfx/StartupScreen.png",
          InstalledTree::Data / "Phone/index.html", InstalledTree::Data / "Phone/phone.css",
          InstalledTree::Data / "Phone/phone.js", DesktopEntry, AppStream, ManualPage,
          Documents / "README.md", Documents / "copyright", Documents / "changelog.gz",
          InstalledTree::MiceRule})
    {
        EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
    }
    const fs::perms executable = fs::status(Prefix() / InstalledTree::Executable).permissions();
    // The execute bit for others is what lets users besides the owner and the group start the
    // game.
    EXPECT_NE(executable & fs::perms::others_exec, fs::perms::none);
}

// The game's data is the built game folder's, file for file and byte for byte.
TEST(InstalledFiles, ShipsTheBuiltGameData)
{
    const fs::path built(TF_GAME_DIR);
    for (const char* folder : {"Config", "Content", "Phone"})
    {
        std::vector<std::string> builtFiles;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built / folder))
        {
            builtFiles.push_back(fs::relative(entry.path(), built).string());
        }
        std::vector<std::string> installedFiles;
        const fs::path data = Prefix() / InstalledTree::Data;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data / folder))
        {
            installedFiles.push_back(fs::relative(entry.path(), data).string());
        }
        // A directory iterator promises no order, so both lists are sorted before they are
        // compared.
        std::sort(builtFiles.begin(), builtFiles.end());
        std::sort(installedFiles.begin(), installedFiles.end());
        // Stops the test on a difference, so the loop below reads only names that exist on both
        // sides.
        ASSERT_EQ(installedFiles, builtFiles);
        for (const std::string& file : builtFiles)
        {
            if (fs::is_regular_file(built / file))
            {
                // Compared inside EXPECT_TRUE so that a difference prints the file's name and not
                // the content of both files, which may be images.
                EXPECT_TRUE(Read(built / file) == Read(data / file)) << file;
            }
        }
    }
}

TEST(InstalledFiles, DesktopEntryIsValidAndStartsTheGame)
{
    const InstalledTree::CommandResult check =
        RunCommand("desktop-file-validate '" + (Prefix() / DesktopEntry).string() + "'");
    EXPECT_EQ(check.status, 0) << check.output;
    // The validator may print remarks and still exit with 0, so its output has to be empty as
    // well.
    EXPECT_EQ(check.output, "");
    const std::string entry = Read(Prefix() / DesktopEntry);
    // The line breaks on both sides make this a match of whole lines: "Exec=tinkerfell --window"
    // would not pass for the first.
    for (const char* line : {"\nExec=tinkerfell\n", "\nIcon=tinkerfell\n", "\nTerminal=false\n",
                             "\nCategories=Game;ArcadeGame;\n"})
    {
        EXPECT_TRUE(Contains(entry, line)) << line;
    }
}

TEST(InstalledFiles, AppStreamDataIsValidAndNamesThisRelease)
{
    const InstalledTree::CommandResult check =
        RunCommand("appstreamcli validate --no-net '" + (Prefix() / AppStream).string() + "'");
    EXPECT_EQ(check.status, 0) << check.output;
    const std::string data = Read(Prefix() / AppStream);
    // Built from DesktopEntry's file name, so the two files cannot drift apart: the id must be
    // tinkerfell.desktop.
    EXPECT_TRUE(Contains(data, "<launchable type=\"desktop-id\">" +
                                   DesktopEntry.filename().string() + "</launchable>"));
    // TF_VERSION has to be a string literal, joined to its neighbours by the compiler. The text
    // ends after the version's closing quote, so further attributes may follow.
    EXPECT_TRUE(Contains(data, "<release version=\"" TF_VERSION "\""));
    EXPECT_TRUE(Contains(data, "<binary>tinkerfell</binary>"));
}

// Every size of the icon is a square PNG of that size with the ball in the middle and
// nothing in the corners.
TEST(InstalledFiles, HasTheIconInEverySize)
{
    for (const unsigned size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u})
    {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const fs::path file = Prefix() / "share/icons/hicolor" / square / "apps/tinkerfell.png";
        // The eight bytes every PNG file starts with; they tell a real PNG from another image
        // format under the same name.
        EXPECT_EQ(Read(file).substr(0, 8), "\x89PNG\r\n\x1a\n") << file;
        sf::Image icon;
        ASSERT_TRUE(icon.loadFromFile(file.string())) << file;
        EXPECT_EQ(icon.getSize(), sf::Vector2u(size, size)) << file;
        // Alpha 255 is opaque and 0 fully transparent. In the icon of 16 pixels the middle is
        // pixel 8, and the last column is 15.
        EXPECT_EQ(icon.getPixel(size / 2, size / 2).a, 255) << file;
        EXPECT_EQ(icon.getPixel(0, 0).a, 0) << file;
        EXPECT_EQ(icon.getPixel(size - 1, 0).a, 0) << file;
    }
}

TEST(InstalledFiles, ManualPageIsCompressedAndNamesEveryOption)
{
    const std::string page = Unzipped(Prefix() / ManualPage);
    // A failure prints only the start of the page, enough to see whether it was unpacked at all.
    EXPECT_TRUE(Contains(page, ".TH TINKERFELL 6 ")) << page.substr(0, 200);
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS",
                                ".SH FILES", ".SH ENVIRONMENT", ".SH SEE ALSO"})
    {
        EXPECT_TRUE(Contains(page, section)) << section;
    }
    // Manual pages write a hyphen that is to stay a plain minus as \-, so --help stands there as
    // \-\-help; C++ doubles each backslash once more.
    for (const char* option :
         {"\\-\\-help", "\\-\\-version", "\\-\\-window", "\\-\\-fullscreen", "\\-\\-borderless",
          "\\-\\-data", "\\-\\-first\\-to", "XDG_CONFIG_HOME"})
    {
        EXPECT_TRUE(Contains(page, option)) << option;
    }
}

TEST(InstalledFiles, DocumentsNameTheFontsLicenceAndThisVersion)
{
    EXPECT_EQ(Read(Prefix() / Documents / "README.md"),
              Read(fs::path(TF_SOURCE_DIR) / "README.md"));
    const std::string copyright = Read(Prefix() / Documents / "copyright");
    EXPECT_TRUE(Contains(copyright, "Files: Content/Fonts/*"));
    // The break and the space after it tie the licence's text to its heading: the permission must
    // start on the very next line, indented by one.
    EXPECT_TRUE(Contains(copyright, "License: bitstream-vera\n Permission is hereby granted"));
    const std::string changelog = Unzipped(Prefix() / Documents / "changelog.gz");
    // Searching backwards from position 0 can match only at the start, so this version must be the
    // changelog's first entry, not just one of its entries.
    EXPECT_EQ(changelog.rfind("tinkerfell (" TF_VERSION ") unstable; urgency=medium\n", 0), 0u)
        << changelog;
}
} // namespace
