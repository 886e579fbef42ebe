// Loads the generated game folder with the game's own readers and checks that every
// name the game looks up is there. Runs under a virtual X display (pictures need one).
#include "Core/ContentList.h"
#include "Core/ContentManager.h"
#include "Core/IniFile.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace
{
class ShippedContent : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        WorkingDirectory inside(TF_GAME_DIR);
        content = std::make_unique<ContentManager>();
        testing::internal::CaptureStdout();
        IniFile lists("Config\\Content.ini");
        for (const char* section : {"PreLoading", "Game"})
        {
            for (const auto& [key, list] : lists.Section(section))
            {
                content->LoadImageList(list);
                std::ifstream in(list, std::ios::binary);
                for (const ContentList::Record& record : ContentList::Read(in))
                {
                    imageAliases.push_back(record.alias);
                }
            }
        }
        content->LoadSoundList("Content/SFX/SoundEffects.txt");
        content->LoadFontList("Content/Fonts/Fonts.txt");
        content->LoadAnimations(nullptr);
        messages = testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() { content.reset(); }

    static std::unique_ptr<ContentManager> content;
    static std::string messages;
    static std::vector<std::string> imageAliases;
};

std::unique_ptr<ContentManager> ShippedContent::content;
std::string ShippedContent::messages;
std::vector<std::string> ShippedContent::imageAliases;

TEST_F(ShippedContent, EveryListedFileLoads)
{
    EXPECT_EQ(messages.find("failed to load"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("not found"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("already loaded"), std::string::npos) << messages;
}

TEST_F(ShippedContent, HasTheStartupScreenSoundsAndFonts)
{
    const ContentImage* startup = content->GetImage("StartupScreen");
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->Size(), sf::Vector2u(1920, 1080));
    for (const char* sound : {"PHSkjut", "BollTillTorn"})
    {
        const sf::SoundBuffer* buffer = content->GetSoundBuffer(sound);
        ASSERT_NE(buffer, nullptr) << sound;
        EXPECT_GT(buffer->getDuration().asMilliseconds(), 100) << sound;
        EXPECT_LT(buffer->getDuration().asMilliseconds(), 1000) << sound;
    }
    for (const char* font : {"tempFont", "ausprobe"})
    {
        EXPECT_NE(content->GetFont(font), nullptr) << font;
    }
}

TEST_F(ShippedContent, EveryAnimationLiesInsideItsSheet)
{
    ASSERT_FALSE(imageAliases.empty());
    for (const std::string& alias : imageAliases)
    {
        const ContentImage* sheet = content->GetImage(alias);
        ASSERT_NE(sheet, nullptr) << alias;
        const sf::IntRect whole(0, 0, static_cast<int>(sheet->Size().x),
                                static_cast<int>(sheet->Size().y));
        for (const auto& animation : content->GetAnimations(alias))
        {
            for (const sf::IntRect& frame : animation->GetFrameRects())
            {
                sf::IntRect inside;
                EXPECT_TRUE(whole.intersects(frame, inside) && inside == frame)
                    << animation->GetId() << " of " << alias;
            }
        }
    }
}
} // namespace
