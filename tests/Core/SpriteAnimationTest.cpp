// Sprite sheets live on the graphics card: these tests run under a virtual X display.
#include "Core/SpriteAnimation.h"

#include "Core/ContentImage.h"
#include "Core/SpriteBatch.h"
#include "support/AnimationStrip.h"
#include "support/WindowPixels.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
// Frames are 2 x 2 pixels and lie side by side, so frame n starts at x = 2n.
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
        // The animation itself is advanced, so a later call carries on from the frame and the
        // gathered time this one leaves.
        std::vector<int> frames;
        for (float time : times)
        {
            animation.Update(time);
            frames.push_back(animation.GetCurrentFrame());
        }
        return frames;
    }

    // As a member of the fixture it outlives the animations that a test body makes with its
    // address.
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

    // Five frames in three columns: frame 3 wraps to column 0 of row 1, at x = 10 and y = 20 + 32
    // = 52. Frame 2 ends at x = 202 on a sheet 200 wide, and its rectangle is still not clipped.
    const std::vector<sf::IntRect> expected = {
        {10, 20, 64, 32}, {74, 20, 64, 32}, {138, 20, 64, 32}, {10, 52, 64, 32}, {74, 52, 64, 32}};
    EXPECT_EQ(animation.GetFrameRects(), expected);
    const sf::Sprite* sprite = animation.GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureRect(), expected[0]);
    // Neither the definition nor the test sets a position; a new sprite starts at 50, 50.
    EXPECT_EQ(sprite->getPosition(), sf::Vector2f(50.0f, 50.0f));
    EXPECT_EQ(sprite->getOrigin(), sf::Vector2f(32.0f, 16.0f));
    EXPECT_EQ(sprite->getColor(), sf::Color::White);
}

TEST_F(SpriteAnimationSheet, StepsOnlyWhenMoreThanTheDelayHasGathered)
{
    SpriteAnimation forty(Strip(8, 100.0f, true), &sheet, nullptr);
    // The time gathers to 40, 80 and 120; 120 is more than 100, so the frame steps and 20 are
    // left. Then come 60, 100 and 140: exactly 100 does not step, 140 does.
    EXPECT_EQ(FramesAfter(forty, {40, 40, 40, 40, 40, 40}), (std::vector<int>{0, 0, 1, 1, 1, 2}));

    SpriteAnimation exact(Strip(8, 100.0f, true), &sheet, nullptr);
    EXPECT_EQ(FramesAfter(exact, {100, 0.5f}), (std::vector<int>{0, 1}));

    // A long frame steps once per update, never several frames at once.
    SpriteAnimation slow(Strip(8, 100.0f, true), &sheet, nullptr);
    // The rest of a long update is kept, not dropped: 1000 leaves 900 after the first step, so
    // even updates of 0 go on stepping until no more than one delay is left.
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
    // Forward playing starts at frame 0 and backward playing at frame 3, so the first update
    // already shows 1 or 2. A looping animation goes from 3 to 0, or from 0 to 3; one that does
    // not loop stays on its last frame and counts as finished.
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
        // Restart picks the first frame by direction, so it has to come after SetDirection.
        // Without it a backward animation would still stand at frame 0.
        animation.Restart();
        // With a delay of 10, updates of 11 leave 1 more behind each time: 11, 12, 13, 14, 15.
        // Each total is above one delay and below two, so every update is worth one step.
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
    // Direction 0 freezes the animation as it stands. Restart then neither returns to a first
    // frame nor clears the finished state, and updates worth five delays change nothing.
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

    // A copy takes over the id, the frame rectangles and the sprite's position and rotation, but
    // not the current frame or the image alias. It has a sprite of its own, so moving one does not
    // move the other.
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
        // Black counts as solid whichever side of a collision the mask is on, red only when it is
        // the second, and the clear white on neither side.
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
    // At 3, 2 only the frame's top left pixel lies on the sheet, and it is the red one at (3, 2).
    // At -1, -1 only the bottom right one does, the black pixel at (0, 0). Frame pixels off the
    // sheet are empty.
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
        // The mask keeps the frame's full size even where the frame leaves the sheet. It is an
        // ASSERT because the loops below read all four pixels.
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

// Three 32 x 32 frames: a soft, colourful spot with clear margins, a spot touching the
// frame's right edge (its neighbour shows through a filtered edge), and nothing at all.
sf::Image SpotSheet()
{
    sf::Image pixels;
    // Clear pixels have a colour of their own here, so a filter that blends them in differently at
    // the spot's edge changes the picture.
    pixels.create(96, 32, sf::Color(90, 180, 40, 0));
    for (unsigned y = 9; y < 21; ++y)
    {
        for (unsigned x = 7; x < 18; ++x)
        {
            // The alpha runs from 40 to 40 + 15 * 13 = 235, so the spot has no wholly clear and no
            // wholly solid pixel.
            const auto alpha = static_cast<sf::Uint8>(40 + 15 * ((x + 2 * y) % 14));
            pixels.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(20 * x), 90, 200, alpha));
            // Shifted by 46, columns 7 to 17 become 53 to 63. Column 63 is the last of the second
            // frame, so the spot touches the edge it shares with the empty third one.
            pixels.setPixel(x + 46, y + 3,
                            sf::Color(200, static_cast<sf::Uint8>(9 * y), 30, alpha));
        }
    }
    return pixels;
}

bool SamePixels(const sf::Image& a, const sf::Image& b)
{
    // The sizes are compared first, because std::equal would otherwise read past the end of a
    // smaller second image.
    const sf::Vector2u size = a.getSize();
    return size == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + size.x * size.y * 4, b.getPixelsPtr());
}

TEST(SpriteAnimationDrawing, LeavesOutTheClearMarginsWithoutChangingAPixel)
{
    sf::RenderWindow window(sf::VideoMode(120, 80), "Tinkerfell", sf::Style::None);
    ContentImage sheet;
    ASSERT_TRUE(sheet.LoadFromImage(SpotSheet()));
    struct Case
    {
        const char* name;
        int frame;
        sf::FloatRect view;
        sf::Vector2f position;
        float rotation;
        sf::Vector2f scale;
        sf::IntRect cut; // of the frame, as a health bar cuts its bar; none: the frame
        bool batched;
    };
    const sf::FloatRect pixelForPixel(0.0f, 0.0f, 120.0f, 80.0f);
    // The window is 120 x 80, so this view puts one and a half units on each pixel and sprites
    // have to be filtered when drawn; the view above maps units to pixels one to one.
    const sf::FloatRect scaledDown(0.0f, 0.0f, 180.0f, 120.0f);
    const Case cases[] = {
        {"in place", 0, pixelForPixel, {40.0f, 30.0f}, 0.0f, {1.0f, 1.0f}, {}, false},
        {"between pixels", 0, pixelForPixel, {40.37f, 30.81f}, 0.0f, {1.0f, 1.0f}, {}, true},
        {"scaled down view", 0, scaledDown, {61.3f, 44.6f}, 0.0f, {1.0f, 1.0f}, {}, true},
        {"turned and stretched", 0, scaledDown, {60.0f, 50.0f}, 37.0f, {1.5f, 0.8f}, {}, false},
        {"neighbour at the edge", 1, pixelForPixel, {50.5f, 40.25f}, 0.0f, {1.0f, 1.0f}, {}, true},
        {"cut short", 0, pixelForPixel, {40.2f, 30.0f}, 0.0f, {1.0f, 1.0f}, {0, 0, 13, 32}, true},
        {"nothing to show", 2, scaledDown, {61.0f, 44.0f}, 12.0f, {1.0f, 1.0f}, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window.setView(sf::View(c.view));
        SpriteAnimation animation(AnimationStrip("spot", 3, 32, 10.0f, false), &sheet, &window);
        // Each update is a little over the delay of 10 and so moves on by exactly one frame.
        for (int frame = 0; frame < c.frame; ++frame)
        {
            animation.Update(11.0f);
        }
        sf::Sprite& sprite = *animation.GetSprite();
        sprite.setPosition(c.position);
        sprite.setRotation(c.rotation);
        sprite.setScale(c.scale);
        // A default rectangle has width 0 and stands for no cut. The cut is given relative to the
        // frame, so the frame's own corner on the sheet is added.
        if (c.cut.width > 0)
        {
            const sf::IntRect frame = sprite.getTextureRect();
            sprite.setTextureRect(
                {frame.left + c.cut.left, frame.top + c.cut.top, c.cut.width, c.cut.height});
        }
        window.clear(sf::Color(30, 60, 90));
        // Drawing the plain sprite with its full rectangle gives the picture to match. The second
        // drawing starts from the same clear colour, view and sprite settings, so any difference
        // comes from Draw or the batch.
        window.draw(sprite);
        const sf::Image whole = Shown(window);

        window.clear(sf::Color(30, 60, 90));
        SpriteBatch batch;
        if (c.batched)
        {
            batch.Open(window);
        }
        animation.Draw();
        // The batch is closed before the window's pixels are read, so batched and direct cases are
        // compared at the same stage. Close is called even where the batch was never opened.
        batch.Close();
        EXPECT_TRUE(SamePixels(Shown(window), whole));
    }
}

// Runs in the unit tier, without a display: cutting, stepping and masking frames put
// nothing on a graphics card, and the sheet's texture waits for its first drawing.
TEST(SpriteAnimationMaskSheet, CutsStepsAndMasksFramesWithoutAGraphicsCard)
{
    sf::Image pixels;
    pixels.create(6, 4, sf::Color::White);
    pixels.setPixel(5, 3, sf::Color::Black);
    ContentImage sheet;
    // The sheet gets a mask and no image to draw, which is what lets everything below run without
    // a display.
    sheet.LoadMask(CollisionMask(pixels));
    AnimationDefinition definition = AnimationStrip("walk_E", 4, 3, 10.0f, false);
    // Two columns put frames 2 and 3 at y = 1 + 3 = 4, below a sheet only 4 pixels high. Their
    // rectangles are still cut.
    definition.columns = 2;
    definition.firstY = 1;

    SpriteAnimation animation(definition, &sheet, nullptr);
    ASSERT_NE(animation.GetSprite(), nullptr);
    EXPECT_EQ(animation.GetFrameRects(),
              (std::vector<sf::IntRect>{{0, 1, 3, 3}, {3, 1, 3, 3}, {0, 4, 3, 3}, {3, 4, 3, 3}}));
    EXPECT_EQ(animation.GetSprite()->getTextureRect(), sf::IntRect(0, 1, 3, 3));
    animation.Update(11.0f);
    EXPECT_EQ(animation.GetCurrentFrame(), 1);
    EXPECT_EQ(animation.GetSprite()->getTextureRect(), sf::IntRect(3, 1, 3, 3));
    const CollisionMask frame = animation.GetCurrentFrameMask();
    ASSERT_EQ(frame.Size(), sf::Vector2u(3, 3));
    // Frame 1 starts at (3, 1), so its pixel (2, 2) is the black one at (5, 3) on the sheet, and
    // (1, 2) is the white one at (4, 3). White is opaque here but not solid as first.
    EXPECT_TRUE(frame.SolidAsFirst(2, 2));
    EXPECT_FALSE(frame.SolidAsFirst(1, 2));
    EXPECT_EQ(SpriteAnimation(animation).GetCurrentFrame(), 0);
    // Checked last, so that cutting, stepping, masking and copying have all had their chance to
    // make a texture.
    EXPECT_FALSE(sheet.HasTexture());
}

TEST(SpriteAnimationWithoutSheet, HasNothingToShow)
{
    // One has a full definition but no sheet, the other nothing but an id. Both must take every
    // call without a sprite.
    SpriteAnimation missing(Strip(4, 10.0f, true), nullptr, nullptr);
    SpriteAnimation empty("nothing");
    for (SpriteAnimation* animation : {&missing, &empty})
    {
        EXPECT_EQ(animation->GetSprite(), nullptr);
        EXPECT_TRUE(animation->GetFrameRects().empty());
        // A hundred delays' worth of time, and the frame must still be 0 below.
        animation->Update(1000.0f);
        animation->Restart();
        animation->Draw();
        EXPECT_EQ(animation->GetCurrentFrame(), 0);
        EXPECT_EQ(animation->GetCurrentFrameMask().Size(), sf::Vector2u(0, 0));
        // Copying has to cope with a missing sprite too, as there is no placement to take over.
        EXPECT_EQ(SpriteAnimation(*animation).GetSprite(), nullptr);
    }
    EXPECT_EQ(empty.GetId(), "nothing");
}
} // namespace
