// Loads the generated game folder with the game's own readers and checks that every
// name the game looks up is there. Runs under a virtual X display (pictures need one).
#include "Core/ContentList.h"
#include "Core/IniFile.h"
#include "content/ShippedContent.h"
#include "support/TempFolder.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

// GoogleTest runs this once before the suite's first test. The tests share the loaded content, so
// they should only read it; a change made by one would be seen by those after it.
void ShippedContent::SetUpTestSuite()
{
    // The paths below are relative to the game folder.
    WorkingDirectory inside(TF_GAME_DIR);
    content = std::make_unique<ContentManager>();
    // What the loaders print is kept in `messages`, where EveryListedFileLoads searches it.
    // GoogleTest allows one capture of stdout at a time, so this one has to end before another
    // begins.
    testing::internal::CaptureStdout();
    IniFile lists("Config\\Content.ini");
    for (const char* section : {"PreLoading", "Game"})
    {
        for (const auto& [key, list] : lists.Section(section))
        {
            // Each list is read twice: here to load its pictures, and below to collect their
            // aliases, by which EveryAnimationLiesInsideItsSheet finds the sheets.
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

std::unique_ptr<ContentManager> ShippedContent::content;
std::string ShippedContent::messages;
std::vector<std::string> ShippedContent::imageAliases;

// Exact colours only: a grey pixel, even 254, 254, 254, fails, while alpha is ignored. An image
// without pixels passes, so callers first make sure that the picture exists.
bool BlackAndWhite(const sf::Image& mask)
{
    for (unsigned y = 0; y < mask.getSize().y; ++y)
    {
        for (unsigned x = 0; x < mask.getSize().x; ++x)
        {
            const sf::Color c = mask.getPixel(x, y);
            const bool black = c.r == 0 && c.g == 0 && c.b == 0;
            const bool white = c.r == 255 && c.g == 255 && c.b == 255;
            if (!black && !white)
            {
                return false;
            }
        }
    }
    return true;
}

// Copies the whole texture back from the graphics card, which is slow; to look at many pixels,
// keep the returned image instead of calling this for each.
sf::Image Pixels(const ContentImage& picture)
{
    return picture.Texture().copyToImage();
}

// Cuts the current frame out of its sheet. Without a sheet, or with a frame number outside the
// list, the result is an image of size 0 by 0.
sf::Image FramePixels(const SpriteAnimation& animation)
{
    sf::Image frame;
    const int shown = animation.GetCurrentFrame();
    // Guards the index below: a frame number of -1 would turn into a huge one when cast to size_t.
    if (!animation.GetSheet() || shown < 0 ||
        shown >= static_cast<int>(animation.GetFrameRects().size()))
    {
        return frame;
    }
    const sf::IntRect rect = animation.GetFrameRects()[static_cast<std::size_t>(shown)];
    frame.create(static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height));
    // The frame lands at the new image's corner: for a rectangle at (64, 0), pixel (0, 0) of the
    // result is the sheet's (64, 0). Copying does not blend, so the mask colours stay exact.
    frame.copy(Pixels(*animation.GetSheet()), 0, 0, rect);
    return frame;
}

namespace
{
// The phrases searched for must match the wording the loaders print, so they have to change along
// with it.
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
    // With no aliases the loop would check nothing and still pass.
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
                // The overlap equals the frame only if the frame lies wholly on the sheet. On a
                // sheet 100 wide, a frame at x = 90 that is 20 wide overlaps by 10 and fails. A
                // frame without area fails too, as it intersects nothing.
                EXPECT_TRUE(whole.intersects(frame, inside) && inside == frame)
                    << animation->GetId() << " of " << alias;
            }
        }
    }
}
TEST_F(ShippedContent, LevelFilesNameWhatExists)
{
    // Needed again, since the one in SetUpTestSuite ended with that function.
    WorkingDirectory inside(TF_GAME_DIR);
    IniFile walls("Config/Level1Walls.txt");
    ASSERT_FALSE(walls.empty());
    bool bulletsFlyOverOne = false;
    for (auto& [name, wall] : walls)
    {
        const std::string& sheet = wall.Value("SpriteSheetID");
        const auto picture = content->GetAnimation(wall.Value("ImageID"), sheet, nullptr);
        const auto mask = content->GetAnimation(wall.Value("CollisionImageID"), sheet, nullptr);
        EXPECT_NE(picture->GetSprite(), nullptr) << name;
        // Stops here without a mask sprite, because the next line reads the mask's pixels.
        ASSERT_NE(mask->GetSprite(), nullptr) << name;
        EXPECT_TRUE(BlackAndWhite(FramePixels(*mask))) << name;
        // Gathered over the walls: one with a halfsize above 0 is enough.
        bulletsFlyOverOne = bulletsFlyOverOne || ToInt(wall.Value("halfsize")) > 0;
    }
    EXPECT_TRUE(bulletsFlyOverOne);

    IniFile decals("Config/Decals.ini");
    ASSERT_FALSE(decals.empty());
    for (auto& [name, decal] : decals)
    {
        EXPECT_NE(
            content->GetAnimation(decal.Value("Animation"), decal.Value("SpriteSheet"), nullptr)
                ->GetSprite(),
            nullptr)
            << name;
    }
}

TEST_F(ShippedContent, DeathZoneSurroundsThePlatformAtTheFieldMiddle)
{
    WorkingDirectory inside(TF_GAME_DIR);
    IniSection level = IniFile("Config/Gameplay.ini").Section("Level1");
    EXPECT_EQ(ToInt(level.Value("FieldMiddleX")), 960);
    EXPECT_EQ(ToInt(level.Value("FieldMiddleY")), 540);
    EXPECT_GT(ToFloat(level.Value("StartTime")), 0.0f);

    ASSERT_NE(content->GetImage("Arena"), nullptr);
    const ContentImage* zone = content->GetImage("arena_01_collision");
    ASSERT_NE(zone, nullptr);
    // Placed with its pivot (960, 540) on the field middle, the mask covers the screen.
    ASSERT_EQ(zone->Size(), sf::Vector2u(1920, 1080));
    // Pivot and field middle are the same point, so mask pixels are screen positions (960 - 960 +
    // x = x) and the spawn point can be looked up directly. White is the platform, black the death
    // zone.
    const sf::Image mask = Pixels(*zone);
    EXPECT_TRUE(BlackAndWhite(mask));
    EXPECT_EQ(mask.getPixel(960, 540), sf::Color::White);
    EXPECT_EQ(mask.getPixel(static_cast<unsigned>(ToInt(level.Value("playerSpawnX"))),
                            static_cast<unsigned>(ToInt(level.Value("playerSpawnY")))),
              sf::Color::White);
    EXPECT_EQ(mask.getPixel(5, 5), sf::Color::Black);
    EXPECT_EQ(mask.getPixel(1915, 1075), sf::Color::Black);
}
TEST_F(ShippedContent, MenuHasItsPicturesAndStartBox)
{
    for (const char* picture : {"MenuBackground", "MenuForeground"})
    {
        const ContentImage* image = content->GetImage(picture);
        ASSERT_NE(image, nullptr) << picture;
        EXPECT_EQ(image->Size(), sf::Vector2u(1920, 1080)) << picture;
    }
    const ContentImage* mask = content->GetImage("startbutton_kollision");
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(BlackAndWhite(Pixels(*mask)));
    // The mask's middle is solid, so a robot on the box is seen.
    EXPECT_EQ(Pixels(*mask).getPixel(mask->Size().x / 2, mask->Size().y / 2), sf::Color::Black);
    for (const char* id : {"startbutton_activate", "startbutton_deactivate"})
    {
        const auto animation = content->GetAnimation(id, "startbutton", nullptr);
        EXPECT_NE(animation->GetSprite(), nullptr) << id;
        // More than one frame, so that the box really is animated in both states.
        EXPECT_GT(animation->GetFrameCount(), 1) << id;
    }
}

TEST(ShippedMusic, TwoQuietLoops)
{
    for (const char* file : {"Content/Music/MenuState.wav", "Content/Music/PlayState.wav"})
    {
        sf::InputSoundFile music;
        ASSERT_TRUE(music.openFromFile(std::string(TF_GAME_DIR) + "/" + file)) << file;
        EXPECT_GT(music.getDuration().asSeconds(), 5.0f) << file;
        EXPECT_LT(music.getDuration().asSeconds(), 60.0f) << file;
        // The sample count covers all channels together, so the buffer holds the whole piece,
        // stereo or not.
        std::vector<sf::Int16> samples(music.getSampleCount());
        ASSERT_EQ(music.read(samples.data(), samples.size()), samples.size());
        int peak = 0;
        for (sf::Int16 sample : samples)
        {
            // Measured as int because -32768 has no positive counterpart in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        // Audible, but well under full scale: the commentator speaks over it.
        EXPECT_GT(peak, 32767 / 20) << file;
        // These are integer divisions, giving 1638 and 16383, so the peak must lie from 1639 to
        // 16382.
        EXPECT_LT(peak, 32767 / 2) << file;
    }
}
} // namespace
