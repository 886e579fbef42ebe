// Reading the game's files without reading files far larger than any of their kind.
#include "Core/GameFile.h"

#include "Core/AnimationFile.h"
#include "Core/ContentImage.h"
#include "Core/IniFile.h"
#include "Core/PlayerSettings.h"
#include "support/CapturedOutput.h"
#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// Sparse files: their size is what counts, and nothing big is written.
fs::path SparseFile(const TempFolder& folder, const std::string& name, std::uintmax_t size)
{
    // Created empty, then stretched to `size`. The loop over the kinds uses the names "fits" and
    // "huge" again in each round, so each call sets the length afresh.
    const fs::path file = folder.Write(name, "");
    fs::resize_file(file, size);
    return file;
}

TEST(GameFile, FilesFarBeyondTheirKindAreRefusedBeforeBeingRead)
{
    const TempFolder folder;
    const std::uintmax_t MiB = 1024 * 1024;
    // The limits are written out here instead of being taken from GameFile::Largest, so that
    // changing one in the code fails the test.
    const struct
    {
        GameFile::Kind kind;
        std::uintmax_t largest;
    } kinds[] = {{GameFile::Kind::Settings, MiB},
                 {GameFile::Kind::Script, 64 * MiB},
                 {GameFile::Kind::Picture, 256 * MiB},
                 {GameFile::Kind::Sound, 256 * MiB},
                 {GameFile::Kind::Font, 64 * MiB}};
    for (const auto& [kind, largest] : kinds)
    {
        EXPECT_EQ(GameFile::Largest(kind), largest);
        // The limit itself is still allowed: a settings file of 1048576 bytes fits, one of 1048577
        // is refused.
        const fs::path fits = SparseFile(folder, "fits", largest);
        const fs::path huge = SparseFile(folder, "huge", largest + 1);
        std::vector<char> bytes;
        std::string why;
        CapturedOutput output;
        EXPECT_TRUE(GameFile::MayOpen(fits.string(), kind));
        EXPECT_EQ(output.Text(), "");
        // Of the two refusals, this one and MayOpen's below, just one may print: the text captured
        // for both must hold a single line. Read has `why` to hand its reason back instead.
        EXPECT_EQ(GameFile::Read(huge.string(), kind, bytes, why), GameFile::Outcome::Refused);
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(GameFile::MayOpen(huge.string(), kind));
        const std::string said = output.Text();
        EXPECT_NE(said.find(huge.string() + ": " + std::to_string(largest + 1) +
                            " bytes, more than any "),
                  std::string::npos);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST(GameFile, AHugeSettingsFileOrPictureReadsAsUnreadable)
{
    const TempFolder folder;
    // 1 GiB, 1024 times the limit for settings; the message expected below gives it as 1073741824
    // bytes.
    SparseFile(folder, "user/Settings.ini", 1024ull * 1024 * 1024);
    // 10 GiB, far over the 256 MiB for a picture. The `ull` matters: the product does not fit a
    // 32-bit int.
    const fs::path picture = SparseFile(folder, "huge.png", 10ull * 1024 * 1024 * 1024);
    CapturedOutput output;
    EXPECT_TRUE(
        PlayerSettings(folder.path / "shipped", folder.path / "user").Read("Settings.ini").empty());
    std::vector<char> bytes;
    // Refuses without printing, so the captured text below holds the settings line alone.
    EXPECT_FALSE(ContentImage::ReadFile(picture.string(), bytes));
    EXPECT_EQ(output.Text(), (folder.path / "user" / "Settings.ini").string() +
                                 ": 1073741824 bytes, more than any settings file (at most 1 "
                                 "MiB); it is not read\n");
}

TEST(GameFile, MissingFilesStayQuietAndPlainOnesReadWhole)
{
    const TempFolder folder;
    const fs::path plain = folder.Write("Settings.ini", "[Window]\nScreenWidth = 800\n");
    CapturedOutput output;
    std::string text;
    std::string why;
    // Missing is an outcome apart from Refused and leaves `why` empty, so a caller can tell an
    // absent file from one that was turned away.
    EXPECT_EQ(
        GameFile::Read((folder.path / "absent.ini").string(), GameFile::Kind::Settings, text, why),
        GameFile::Outcome::Missing);
    EXPECT_EQ(why, "");
    // An absent file is no reason to refuse: MayOpen says yes, and failing to open it is left to
    // whoever tries.
    EXPECT_TRUE(GameFile::MayOpen((folder.path / "absent.png").string(), GameFile::Kind::Picture));
    EXPECT_TRUE(GameFile::ReadOrSay(plain.string(), GameFile::Kind::Settings, text));
    const fs::path largest =
        SparseFile(folder, "largest.ini", GameFile::Largest(GameFile::Kind::Settings));
    std::string whole;
    // A file of exactly the limit must come back whole. The stretched part of a file reads as
    // zeros, hence the 1048576 zero bytes expected below.
    EXPECT_TRUE(GameFile::ReadOrSay(largest.string(), GameFile::Kind::Settings, whole));
    EXPECT_EQ(whole, std::string(GameFile::Largest(GameFile::Kind::Settings), '\0'));
    EXPECT_EQ(text, "[Window]\nScreenWidth = 800\n");
    // The one call in this test that may print; a folder is named with the system's own text for
    // the error.
    EXPECT_FALSE(GameFile::ReadOrSay(folder.path.string(), GameFile::Kind::Settings, text));
    EXPECT_EQ(output.Text(), folder.path.string() + ": Is a directory; it is not read\n");
}
} // namespace
