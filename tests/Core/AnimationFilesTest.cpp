// Animation files of loaded sheets; runs under a virtual X display like all content.
#include "Core/AnimationFile.h"
#include "Core/ContentManager.h"
#include "support/ContentFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Builds one element with three 4 x 4 frames in two columns, so the last frame falls on a second
// row. Only the id, the x of the first frame and the element name vary; tests tell two definitions
// apart by GetFrameRects()[0].left, which is that x.
std::string Animation(const std::string& id, int x, const std::string& element = "Animation")
{
    return "<" + element + " Id=\"" + id + "\" PosInSpriteSheetX=\"" + std::to_string(x) +
           "\" PosInSpriteSheetY=\"0\" Columns=\"2\" Frames=\"3\" FrameWidth=\"4\" "
           "FrameHeight=\"4\" xPivot=\"2\" yPivot=\"2.5\" Delay=\"50\" Loop=\"1\"/>";
}

std::string File(const std::string& animations)
{
    return "<?xml version=\"1.0\"?>\n<Sheet>\n  <Animations>\n" + animations +
           "\n  </Animations>\n</Sheet>\n";
}

// Keeps the order it is given, so comparing its result checks the order of the animations as well
// as which ones there are.
std::vector<std::string> Ids(const std::vector<std::unique_ptr<SpriteAnimation>>& animations)
{
    std::vector<std::string> ids;
    for (const auto& animation : animations)
    {
        ids.push_back(animation->GetId());
    }
    return ids;
}

// Runs each test against relative Content paths inside a temporary folder. The folder must be
// declared before `inside`, which is built from its path; at the end they go in reverse, the
// content first and the folder last.
class AnimationFiles : public ::testing::Test
{
protected:
    AnimationFiles() : inside(folder.path) {}

    // A 16 x 16 sheet under `alias` with the given animation file.
    void Sheet(const std::string& alias, const std::string& xml)
    {
        WritePng(folder.path / ("Content/Gfx/" + alias + ".png"), 16, 16, sf::Color::Green);
        // The load prints a line per picture, which is caught and dropped to keep it out of the
        // test's own output.
        testing::internal::CaptureStdout();
        content.LoadImage(alias, "Content/Gfx/" + alias + ".png");
        testing::internal::GetCapturedStdout();
        // Empty text writes no file at all, which gives a sheet that has a picture but no
        // animation file.
        if (!xml.empty())
        {
            folder.Write("Content/Animations/" + alias + ".xml", xml);
        }
    }

    TempFolder folder;
    WorkingDirectory inside;
    ContentManager content;
};

TEST_F(AnimationFiles, StartUpReadsEveryLoadedSheet)
{
    // A comment, loose text and an element of another name stand between the animations. All three
    // are still expected, so the element's name does not matter. They come back as idle, walk_E,
    // walk_N, which is alphabetical and not the order of the file.
    Sheet("robot", File(Animation("walk_N", 0) + "<!-- between -->" +
                        Animation("walk_E", 4, "Other") + "text" + Animation("idle", 8)));
    Sheet("plain", "");
    content.LoadAnimations(nullptr);

    auto animations = content.GetAnimations("robot");
    EXPECT_EQ(Ids(animations), (std::vector<std::string>{"idle", "walk_E", "walk_N"}));
    for (const auto& animation : animations)
    {
        EXPECT_EQ(animation->GetCurrentFrame(), 0);
        EXPECT_EQ(animation->GetFrameCount(), 3);
        EXPECT_FLOAT_EQ(animation->GetDelay(), 50.0f);
        EXPECT_TRUE(animation->IsLooping());
        EXPECT_EQ(animation->GetPivot(), sf::Vector2f(2.0f, 2.5f));
        EXPECT_EQ(animation->GetSheet(), content.GetImage("robot"));
    }
    // 60 is past the delay of 50, so if copies shared their frame with the definition, the next
    // copy handed out would not start at frame 0.
    animations.front()->Update(60.0f);
    animations.clear();
    // The definitions are untouched by what happened to their copies.
    EXPECT_EQ(content.GetAnimations("robot").front()->GetCurrentFrame(), 0);
    EXPECT_TRUE(content.GetAnimations("plain").empty());
    // Aliases are matched by case: "Robot" is not "robot".
    EXPECT_TRUE(content.GetAnimations("Robot").empty());
}

// Only sheets something draws take room on the graphics card: a sheet goes there when an
// animation of it is first handed out, a picture without animations (a mask) never.
TEST_F(AnimationFiles, ASheetGoesOnTheCardWhenItsAnimationsAreFirstHandedOut)
{
    Sheet("robot_green", File(Animation("roll", 0) + Animation("fire", 4)));
    Sheet("robot_blue", File(Animation("roll", 0)));
    Sheet("bullet", File(Animation("fly", 0)));
    Sheet("mask", "");
    content.LoadAnimations(nullptr);
    // Lists the aliases in the fixed order of the array, whatever order they were put on the card
    // in. It asks HasTexture and not Texture, because asking for the texture would itself create
    // it.
    const auto onTheCard = [this]
    {
        std::vector<std::string> aliases;
        for (const char* alias : {"robot_green", "robot_blue", "bullet", "mask"})
        {
            if (content.GetImage(alias)->HasTexture())
            {
                aliases.push_back(alias);
            }
        }
        return aliases;
    };
    // Loading the pictures and reading their definitions creates no texture yet.
    EXPECT_EQ(onTheCard(), std::vector<std::string>{});

    const auto green = content.GetAnimations("robot_green");
    ASSERT_EQ(green.size(), 2u);
    EXPECT_EQ(onTheCard(), std::vector<std::string>{"robot_green"});
    for (const auto& animation : green)
    {
        ASSERT_NE(animation->GetSprite(), nullptr);
        // Compares addresses: every sprite of the sheet points at the sheet's one texture, so the
        // sheet has to outlive the animations handed out.
        EXPECT_EQ(animation->GetSprite()->getTexture(),
                  &content.GetImage("robot_green")->Texture());
        EXPECT_EQ(animation->GetSprite()->getTexture()->getSize(), sf::Vector2u(16, 16));
        EXPECT_EQ(animation->GetSprite()->getTextureRect(), animation->GetFrameRects()[0]);
    }

    // Asking for a single animation puts its sheet on the card just as asking for all of them
    // does; robot_blue, which nobody asked for, stays off.
    EXPECT_EQ(content.GetAnimation("fly", "bullet", nullptr)->GetFrameCount(), 3);
    EXPECT_EQ(onTheCard(), (std::vector<std::string>{"robot_green", "bullet"}));
    // An id the sheet does not have gives an animation without frames, and such a miss must not
    // create a texture.
    EXPECT_EQ(content.GetAnimation("walk", "mask", nullptr)->GetFrameCount(), 0);
    EXPECT_EQ(onTheCard(), (std::vector<std::string>{"robot_green", "bullet"}));
}

TEST_F(AnimationFiles, LaterAnimationWithTheSameIdWins)
{
    Sheet("robot", File(Animation("walk_N", 0) + Animation("walk_N", 8)));
    content.LoadAnimations(nullptr);
    auto animations = content.GetAnimations("robot");
    ASSERT_EQ(animations.size(), 1u);
    // The first definition starts at x 0 and the second at 8, so 8 shows that the second replaced
    // the first.
    EXPECT_EQ(animations[0]->GetFrameRects()[0].left, 8);
}

TEST_F(AnimationFiles, BrokenFilesAndElementsContributeNothing)
{
    // Each of the three broken elements has one thing wrong: no columns to lay frames out in, no
    // Delay attribute at all, and no frames.
    const std::string noColumns =
        "<Animation Id=\"zero\" PosInSpriteSheetX=\"0\" PosInSpriteSheetY=\"0\" Columns=\"0\" "
        "Frames=\"3\" FrameWidth=\"4\" FrameHeight=\"4\" xPivot=\"0\" yPivot=\"0\" Delay=\"5\" "
        "Loop=\"0\"/>";
    const std::string noDelay =
        "<Animation Id=\"nodelay\" PosInSpriteSheetX=\"0\" PosInSpriteSheetY=\"0\" Columns=\"1\" "
        "Frames=\"3\" FrameWidth=\"4\" FrameHeight=\"4\" xPivot=\"0\" yPivot=\"0\" Loop=\"0\"/>";
    const std::string noFrames =
        "<Animation Id=\"none\" PosInSpriteSheetX=\"0\" PosInSpriteSheetY=\"0\" Columns=\"1\" "
        "Frames=\"0\" FrameWidth=\"4\" FrameHeight=\"4\" xPivot=\"0\" yPivot=\"0\" Delay=\"5\" "
        "Loop=\"0\"/>";
    // The good element comes last, which shows that reading goes on past the rejected ones.
    Sheet("mixed", File(noColumns + noDelay + noFrames + Animation("good", 0)));
    // A complete animation counts only inside Animations; here it sits under Other.
    Sheet("noanimations", "<Sheet><Other>" + Animation("a", 0) + "</Other></Sheet>");
    Sheet("noanimation", "<Sheet><Animations><Frame/></Animations></Sheet>");
    // The open tags are never closed, so even the complete animation before the end of the text is
    // dropped with the rest of the file.
    Sheet("malformed", "<Sheet><Animations>" + Animation("a", 0));
    Sheet("garbage", "\x01\x02 not xml at all");
    content.LoadAnimations(nullptr);

    EXPECT_EQ(Ids(content.GetAnimations("mixed")), (std::vector<std::string>{"good"}));
    for (const char* alias : {"noanimations", "noanimation", "malformed", "garbage"})
    {
        EXPECT_TRUE(content.GetAnimations(alias).empty()) << alias;
    }
}

TEST_F(AnimationFiles, OnDemandReadsTheFileOnceAndForgetsTheAlias)
{
    // The order matters: the file exists at start-up, but its sheet is loaded only afterwards, so
    // LoadAnimations passes it by and the first GetAnimation has to read it.
    folder.Write("Content/Animations/late.xml",
                 File(Animation("first", 0) + Animation("second", 4)));
    content.LoadAnimations(nullptr);
    Sheet("late", "");

    const auto second = content.GetAnimation("second", "late", nullptr);
    EXPECT_EQ(second->GetId(), "second");
    EXPECT_EQ(second->GetSheet(), content.GetImage("late"));
    EXPECT_EQ(second->GetFrameRects()[0].left, 4);
    // Read on demand, it is kept, but not counted among the sheet's start-up animations.
    EXPECT_TRUE(content.GetAnimations("late").empty());
    // With the file gone, the second request can be answered only from what the first one kept.
    std::filesystem::remove(folder.path / "Content/Animations/late.xml");
    EXPECT_EQ(content.GetAnimation("second", "late", nullptr)->GetFrameRects()[0].left, 4);
}

TEST_F(AnimationFiles, UnknownAnimationsComeBackEmpty)
{
    Sheet("robot", File(Animation("walk_N", 0)));
    content.LoadAnimations(nullptr);
    // Three ways to miss: an unknown id on a known sheet, an unknown sheet, and a known sheet in
    // the wrong case.
    for (const auto& [id, alias] : std::vector<std::pair<std::string, std::string>>{
             {"walk_S", "robot"}, {"walk_N", "nosuchsheet"}, {"walk_N", "Robot"}})
    {
        const auto animation = content.GetAnimation(id, alias, nullptr);
        // A miss gives an animation that carries the id asked for, never null, so callers can
        // update and draw it without a check; both calls must cope with having no sprite.
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetId(), id);
        EXPECT_EQ(animation->GetSprite(), nullptr) << id << " of " << alias;
        animation->Update(100.0f);
        animation->Draw();
    }
    // A definition on file whose sheet was never loaded has no picture either.
    folder.Write("Content/Animations/ghost.xml", File(Animation("float", 0)));
    const auto ghost = content.GetAnimation("float", "ghost", nullptr);
    EXPECT_EQ(ghost->GetSprite(), nullptr);
    // The definition itself was read, so its three frames are known; only the sprite is absent.
    EXPECT_EQ(ghost->GetFrameCount(), 3);
}

TEST(AnimationFile, PathUsesTheContentFolder)
{
    EXPECT_EQ(AnimationFile::PathFor("startbutton"), "Content/Animations/startbutton.xml");
}
} // namespace
