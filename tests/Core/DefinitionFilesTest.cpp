// Definition files read during play: their last good copy once they have gone.
#include "Core/DefinitionFiles.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
class DefinitionFilesTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so `folder` must stay declared above `inside`, which
    // needs its path.
    DefinitionFilesTest() : inside(folder.path) {}

    // Reads the file anew on each call, so a change on disk between two calls shows in the result;
    // warnings gather in `said`.
    std::string Colour()
    {
        return DefinitionFiles::Read("Config/Robot.ini", said).Section("Robot").Value("Colour");
    }

    TempFolder folder;
    WorkingDirectory inside;
    std::ostringstream said;
};

TEST_F(DefinitionFilesTest, AFileNeverReadReadsAsEmptyWithoutAWord)
{
    EXPECT_EQ(Colour(), "");
    EXPECT_TRUE(DefinitionFiles::Read("", said).Section("Robot").empty());
    EXPECT_EQ(said.str(), "");
}

TEST_F(DefinitionFilesTest, AGoneFileGivesItsLastGoodCopyAndIsNamedOnceEachTimeItGoes)
{
    folder.Write("Config/Robot.ini", "[Robot]\nColour = Green\n");
    EXPECT_EQ(Colour(), "Green");
    folder.Write("Config/Robot.ini", "[Robot]\nColour = Blue\n");
    EXPECT_EQ(Colour(), "Blue") << "a file that is there is read anew";
    // With the folder gone the file cannot be read; both reads below must give Blue, the latest
    // copy, not the Green read first.
    std::filesystem::remove_all(folder.path / "Config");
    EXPECT_EQ(Colour(), "Blue");
    EXPECT_EQ(Colour(), "Blue");
    const std::string line = "Warning: Config/Robot.ini cannot be read any more; the game goes "
                             "on with the copy read before.\n";
    EXPECT_EQ(said.str(), line);

    // A good read in between makes the warning due again, so the next loss adds the same line a
    // second time.
    folder.Write("Config/Robot.ini", "[Robot]\nColour = Yellow\n");
    EXPECT_EQ(Colour(), "Yellow") << "back again";
    std::filesystem::remove_all(folder.path / "Config");
    EXPECT_EQ(Colour(), "Yellow");
    EXPECT_EQ(said.str(), line + line) << "gone a second time";
}
} // namespace
