// Loading content needs a graphics context: these tests run under a virtual X display.
#include "Core/ContentManager.h"

#include "support/ContentFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets an empty content manager and a temporary folder to work in, so list and file
// paths can be relative. `inside` is built from the folder's path and must stay declared after it.
class ContentManagerFiles : public ::testing::Test
{
protected:
    ContentManagerFiles() : inside(folder.path) {}

    // Loads an image list and returns what the content manager printed.
    std::string LoadImageList(const std::string& list)
    {
        // Only one capture of standard output can be open at a time, so each call ends its own
        // before returning.
        testing::internal::CaptureStdout();
        content.LoadImageList(list);
        return testing::internal::GetCapturedStdout();
    }

    TempFolder folder;
    WorkingDirectory inside;
    ContentManager content;
};

TEST_F(ContentManagerFiles, RepeatedAliasKeepsTheFirstImage)
{
    WritePng(folder.path / "Content/Gfx/ball.png", 4, 2, sf::Color::Red);
    // Differs from the first picture in both size and colour, so the checks below can tell which
    // one the alias holds.
    WritePng(folder.path / "Content/Gfx/other.png", 3, 3, sf::Color::Blue);
    folder.Write("Content/Images.txt", "Ball Content/Gfx/ball.png\nBall Content/Gfx/other.png\n");

    // A repeated alias prints both that it is already loaded and the usual loaded line, yet
    // looking it up still gives the first picture, 4 x 2.
    EXPECT_EQ(LoadImageList("Content/Images.txt"),
              "[ContentManager]: Loaded Image: Content/Gfx/ball.png with alias: Ball\n"
              "[ContentManager]: Ball already loaded!\n"
              "[ContentManager]: Loaded Image: Content/Gfx/other.png with alias: Ball\n");
    const ContentImage* ball = content.GetImage("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Size(), sf::Vector2u(4, 2));
    // Red, not the other picture's blue: solid only as the second of a pair.
    EXPECT_FALSE(ball->Mask().SolidAsFirst(0, 0));
    EXPECT_TRUE(ball->Mask().SolidAsSecond(0, 0));
    EXPECT_EQ(ball->Texture().getSize(), sf::Vector2u(4, 2));
    EXPECT_TRUE(ball->Texture().isSmooth());
}

TEST_F(ContentManagerFiles, MissingFilesAreReportedAndLeaveNoAlias)
{
    WritePng(folder.path / "Content/Gfx/ball.png", 2, 2, sf::Color::Green);
    // The missing file comes first, to show that a failed record does not end the list; the last
    // record has no line break and still counts.
    folder.Write("Content/Images.txt", "Gone Content/Gfx/gone.png\nBall Content/Gfx/ball.png");

    EXPECT_EQ(LoadImageList("Content/Images.txt"),
              "[ContentManager]: Content/Gfx/gone.png failed to load!\n"
              "[ContentManager]: Loaded Image: Content/Gfx/ball.png with alias: Ball\n");
    // A failed load leaves null behind the alias, not an empty picture, so callers can test for
    // it.
    EXPECT_EQ(content.GetImage("Gone"), nullptr);
    EXPECT_NE(content.GetImage("Ball"), nullptr);

    EXPECT_EQ(LoadImageList("Content/Missing.txt"),
              "[ContentManager]: Content/Missing.txt not found! Can't load images...\n");
    // The path is reported just as it was passed in, backslash included.
    EXPECT_EQ(LoadImageList("Content\\Missing.txt"),
              "[ContentManager]: Content\\Missing.txt not found! Can't load images...\n");
}

TEST_F(ContentManagerFiles, EmptyListLoadsNothing)
{
    folder.Write("Content/Images.txt", "");
    // An empty list is not the same as a missing one: it prints nothing.
    EXPECT_EQ(LoadImageList("Content/Images.txt"), "");
}

TEST_F(ContentManagerFiles, LookUpsAreExact)
{
    WritePng(folder.path / "Content/Gfx/Startup Screen.png", 2, 2, sf::Color::White);
    // Has a space in the path and a CR LF line end, neither of which may end up in the alias or
    // spoil the path.
    folder.Write("Content/Images.txt", "StartupScreen Content/Gfx/Startup Screen.png\r\n");
    // The backslash must be taken as a folder separator, also on systems where it is an ordinary
    // character in a file name.
    LoadImageList("Content\\Images.txt");

    EXPECT_NE(content.GetImage("StartupScreen"), nullptr);
    // Neither case nor a trailing space is forgiven. Pictures, sounds and fonts are also looked up
    // apart from each other, so a picture's alias finds no sound or font.
    EXPECT_EQ(content.GetImage("startupscreen"), nullptr);
    EXPECT_EQ(content.GetImage("StartupScreen "), nullptr);
    EXPECT_EQ(content.GetSoundBuffer("StartupScreen"), nullptr);
    EXPECT_EQ(content.GetFont("StartupScreen"), nullptr);
}

TEST_F(ContentManagerFiles, SoundsAndFontsReportOnlyWhatLoaded)
{
    WriteWav(folder.path / "Content/SFX/shot.wav");
    folder.Write("Content/SFX/SoundEffects.txt",
                 "PHSkjut Content/SFX/shot.wav\nPHSkjut Content/SFX/other.wav\n"
                 "Broken Content/SFX/none.wav\n");
    folder.Write("Content/Fonts/Fonts.txt", std::string("tempFont ") + SystemFont() +
                                                "\nausprobe Content/Fonts/missing.ttf\n");

    testing::internal::CaptureStdout();
    content.LoadSoundList("Content/SFX/SoundEffects.txt");
    content.LoadFontList("Content/Fonts/Fonts.txt");
    // Unlike a missing image list, missing sound and font lists print nothing; nor do the sound
    // and the font whose files are absent under an alias not yet in use.
    content.LoadSoundList("Content/SFX/Missing.txt");
    content.LoadFontList("Content/Fonts/Missing.txt");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[ContentManager]: Loaded Sound: Content/SFX/shot.wav with alias: PHSkjut\n"
              "[ContentManager]: Loaded Sound: Content/SFX/other.wav with alias: PHSkjut\n"
              "[ContentManager]: Loaded Font: " +
                  std::string(SystemFont()) + " with alias: tempFont\n");

    const sf::SoundBuffer* shot = content.GetSoundBuffer("PHSkjut");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getSampleCount(), 441u);
    // With nothing printed, a null look-up is how a caller learns that a sound or font did not
    // load.
    EXPECT_EQ(content.GetSoundBuffer("Broken"), nullptr);
    ASSERT_NE(content.GetFont("tempFont"), nullptr);
    EXPECT_EQ(content.GetFont("ausprobe"), nullptr);
    // The glyphs of the game's text size are ready before the first text is drawn.
    EXPECT_GT(content.GetFont("tempFont")->getTexture(ContentManager::FontSize).getSize().y, 100u);
}

TEST_F(ContentManagerFiles, UnloadReleasesEverything)
{
    WritePng(folder.path / "a.png", 2, 2, sf::Color::White);
    WriteWav(folder.path / "a.wav");
    // One alias serves for a picture, a sound and a font at once without a clash, so the look-ups
    // after Unload show that each of the three stores was emptied.
    content.LoadImage("A", "a.png");
    content.LoadSound("A", "a.wav");
    content.LoadFont("A", SystemFont());
    // Pointers got from the manager earlier must not be used after this.
    content.Unload();
    EXPECT_EQ(content.GetImage("A"), nullptr);
    EXPECT_EQ(content.GetSoundBuffer("A"), nullptr);
    EXPECT_EQ(content.GetFont("A"), nullptr);
}

// The size is passed in as a number, so the limit can be tested without a graphics card that falls
// short of it. 4096 itself is enough and prints nothing; 4095 is refused with a diagnostic.
TEST(ContentManagerTextureSize, NeedsAtLeast4096Texels)
{
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ContentManager::CheckTextureSize(4096));
    EXPECT_TRUE(ContentManager::CheckTextureSize(16384));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(ContentManager::CheckTextureSize(4095));
    const std::string diagnostic = testing::internal::GetCapturedStdout();
    // Looks for single pieces of the message: the failed condition, the kind of problem, the
    // source file and the size that was given. The wording around them is free to change.
    EXPECT_NE(diagnostic.find("_glMaxSize >= 4096"), std::string::npos) << diagnostic;
    EXPECT_NE(diagnostic.find("Hardware/Software problem"), std::string::npos) << diagnostic;
    EXPECT_NE(diagnostic.find("Core\\ContentManager"), std::string::npos) << diagnostic;
    EXPECT_NE(diagnostic.find("4095"), std::string::npos) << diagnostic;
}
} // namespace
