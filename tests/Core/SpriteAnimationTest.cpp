// Sprite sheets live on the graphics card: these tests run under a virtual X display.
#include "Core/SpriteAnimation.h"

#include "Core/ContentImage.h"
#include "support/AnimationStrip.h"

#include <gtest/gtest.h>

namespace
{
AnimationDefinition Strip(int frames, float delay, bool loop)
{
    return AnimationStrip("walk_E", frames, 2, delay, loop);
}

class SpriteAnimationSheet : public ::testing::Test
{
protected:
    SpriteAnimationSheet()
    {
        sf::Image pixels;
        pixels.create(200, 100, sf::Color(10, 20, 30, 40));
        pixels.setPixel(0, 0, sf::Color(1, 2, 3, 0));
        sheet.LoadFromImage(pixels);
    }

    // The frame shown after each of the given updates.
    static std::vector<int> FramesAfter(SpriteAnimation& animation, std::vector<float> times)
    {
        std::vector<int> frames;
        for (float time : times)
        {
            animation.Update(time);
            frames.push_back(animation.GetCurrentFrame());
        }
        return frames;
    }

    ContentImage sheet;
};

TEST_F(SpriteAnimationSheet, CutsFramesRowByRow)
{
    AnimationDefinition definition;
    definition.firstX = 10;
    definition.firstY = 20;
    definition.columns = 3;
    definition.frames = 5;
    definition.frameWidth = 64;
    definition.frameHeight = 32;
    definition.pivot = sf::Vector2f(32.0f, 16.0f);
    const SpriteAnimation animation(definition, &sheet, nullptr);

    const std::vector<sf::IntRect> expected = {
        {10, 20, 64, 32}, {74, 20, 64, 32}, {138, 20, 64, 32}, {10, 52, 64, 32}, {74, 52, 64, 32}};
    EXPECT_EQ(animation.GetFrameRects(), expected);
    const sf::Sprite* sprite = animation.GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureRect(), expected[0]);
    EXPECT_EQ(sprite->getPosition(), sf::Vector2f(50.0f, 50.0f));
    EXPECT_EQ(sprite->getOrigin(), sf::Vector2f(32.0f, 16.0f));
    EXPECT_EQ(sprite->getColor(), sf::Color::White);
}

TEST_F(SpriteAnimationSheet, StepsOnlyWhenMoreThanTheDelayHasGathered)
{
    SpriteAnimation forty(Strip(8, 100.0f, true), &sheet, nullptr);
    EXPECT_EQ(FramesAfter(forty, {40, 40, 40, 40, 40, 40}), (std::vector<int>{0, 0, 1, 1, 1, 2}));

    SpriteAnimation exact(Strip(8, 100.0f, true), &sheet, nullptr);
    EXPECT_EQ(FramesAfter(exact, {100, 0.5f}), (std::vector<int>{0, 1}));

    // A long frame steps once per update, never several frames at once.
    SpriteAnimation slow(Strip(8, 100.0f, true), &sheet, nullptr);
    EXPECT_EQ(FramesAfter(slow, {1000, 0, 0}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(slow.GetSprite()->getTextureRect(), sf::IntRect(6, 0, 2, 2));
}

TEST_F(SpriteAnimationSheet, PlaysOnceOrLoopsInBothDirections)
{
    struct Case
    {
        int direction;
        bool loop;
        std::vector<int> frames;
        bool finished;
    };
    const std::vector<Case> cases = {
        {+1, false, {1, 2, 3, 3, 3}, true},
        {+1, true, {1, 2, 3, 0, 1}, false},
        {-1, false, {2, 1, 0, 0, 0}, true},
        {-1, true, {2, 1, 0, 3, 2}, false},
    };
    for (const Case& c : cases)
    {
        SpriteAnimation animation(Strip(4, 10.0f, c.loop), &sheet, nullptr);
        animation.SetDirection(c.direction);
        animation.Restart();
        EXPECT_EQ(FramesAfter(animation, {11, 11, 11, 11, 11}), c.frames)
            << "direction " << c.direction << " loop " << c.loop;
        EXPECT_EQ(animation.IsFinished(), c.finished);

        animation.Restart();
        EXPECT_FALSE(animation.IsFinished());
        EXPECT_EQ(animation.GetCurrentFrame(), c.direction > 0 ? 0 : 3);
    }
}

TEST_F(SpriteAnimationSheet, FrozenAnimationIgnoresUpdateAndRestart)
{
    SpriteAnimation animation(Strip(4, 10.0f, false), &sheet, nullptr);
    FramesAfter(animation, {11, 11, 11, 11});
    ASSERT_TRUE(animation.IsFinished());
    animation.SetDirection(0);
    animation.Restart();
    EXPECT_EQ(FramesAfter(animation, {50, 50}), (std::vector<int>{3, 3}));
    EXPECT_TRUE(animation.IsFinished());
}

TEST_F(SpriteAnimationSheet, CopiesStartAtTheFirstFrame)
{
    AnimationDefinition definition = Strip(4, 10.0f, true);
    definition.pivot = sf::Vector2f(1.0f, 1.0f);
    SpriteAnimation original(definition, &sheet, nullptr);
    original.SetImageAlias("robot");
    FramesAfter(original, {11, 11});
    original.GetSprite()->setPosition(300.0f, 400.0f);
    original.GetSprite()->setRotation(90.0f);

    SpriteAnimation copy(original);
    EXPECT_EQ(copy.GetCurrentFrame(), 0);
    EXPECT_FALSE(copy.IsFinished());
    EXPECT_EQ(copy.GetImageAlias(), "");
    EXPECT_EQ(copy.GetId(), "walk_E");
    EXPECT_EQ(copy.GetFrameRects(), original.GetFrameRects());
    EXPECT_EQ(copy.GetSprite()->getPosition(), sf::Vector2f(300.0f, 400.0f));
    EXPECT_EQ(copy.GetSprite()->getRotation(), 90.0f);
    EXPECT_NE(copy.GetSprite(), original.GetSprite());

    // The copy has its own clock: stepping it leaves the original where it was.
    FramesAfter(copy, {11});
    EXPECT_EQ(copy.GetCurrentFrame(), 1);
    EXPECT_EQ(original.GetCurrentFrame(), 2);
}

TEST(SpriteAnimationFrameMask, IsCutFromTheSheetsMaskAndEmptyWhereTheFrameLeavesIt)
{
    // A 4 x 3 sheet: black on the diagonal, red beside it, the rest see-through white.
    sf::Image pixels;
    pixels.create(4, 3, sf::Color(255, 255, 255, 0));
    for (unsigned i = 0; i < 3; ++i)
    {
        pixels.setPixel(i, i, sf::Color::Black);
        pixels.setPixel(i + 1, i, sf::Color::Red);
    }
    ContentImage sheet;
    ASSERT_TRUE(sheet.LoadFromImage(pixels));

    struct Case
    {
        int x, y;
        // Each frame pixel: '#' solid both ways, 'r' only as the second, '.' neither.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 0, {"#r", ".#"}},   {1, 1, {"#r", ".#"}},
        {3, 2, {"r.", ".."}},   // hangs over the sheet's corner
        {-1, -1, {"..", ".#"}}, // and over the opposite one
        {9, 0, {"..", ".."}},   // wholly off the sheet
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "frame at " << c.x << ", " << c.y);
        AnimationDefinition definition = AnimationStrip("mask", 1, 2, 10.0f, false);
        definition.firstX = c.x;
        definition.firstY = c.y;
        const SpriteAnimation animation(definition, &sheet, nullptr);
        const CollisionMask mask = animation.GetCurrentFrameMask();
        ASSERT_EQ(mask.Size(), sf::Vector2u(2, 2));
        for (unsigned y = 0; y < 2; ++y)
        {
            for (unsigned x = 0; x < 2; ++x)
            {
                const char wanted = c.expected[y][x];
                EXPECT_EQ(mask.SolidAsFirst(x, y), wanted == '#') << x << ", " << y;
                EXPECT_EQ(mask.SolidAsSecond(x, y), wanted != '.') << x << ", " << y;
            }
        }
    }
}

TEST(SpriteAnimationWithoutSheet, HasNothingToShow)
{
    SpriteAnimation missing(Strip(4, 10.0f, true), nullptr, nullptr);
    SpriteAnimation empty("nothing");
    for (SpriteAnimation* animation : {&missing, &empty})
    {
        EXPECT_EQ(animation->GetSprite(), nullptr);
        EXPECT_TRUE(animation->GetFrameRects().empty());
        animation->Update(1000.0f);
        animation->Restart();
        animation->Draw();
        EXPECT_EQ(animation->GetCurrentFrame(), 0);
        EXPECT_EQ(animation->GetCurrentFrameMask().Size(), sf::Vector2u(0, 0));
        EXPECT_EQ(SpriteAnimation(*animation).GetSprite(), nullptr);
    }
    EXPECT_EQ(empty.GetId(), "nothing");
}
} // namespace
