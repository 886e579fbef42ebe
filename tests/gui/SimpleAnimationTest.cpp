// Effects with pictures need a sheet on the graphics card: these run under a virtual X display.
#include "gui/SimpleAnimation.h"

#include "Core/ContentImage.h"
#include "Core/SpriteAnimation.h"
#include "gui/GuiManager.h"
#include "support/AnimationStrip.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
AnimationDefinition Spark(int frames, float delay, bool loop)
{
    return AnimationStrip("spark", frames, 10, delay, loop);
}

// An effect that counts its drawings and tells when it is destroyed.
class WatchedAnimation : public SimpleAnimation
{
public:
    // Counter and flag belong to the test and are held by reference, so they can still be read
    // after the effect is destroyed.
    WatchedAnimation(std::unique_ptr<SpriteAnimation> played, int& drawings, bool& destroyed)
        : SimpleAnimation(std::move(played), {100.0f, 200.0f}), draws(drawings), gone(destroyed)
    {
    }
    ~WatchedAnimation() override { gone = true; }
    void Draw(float frameTime) override
    {
        ++draws;
        SimpleAnimation::Draw(frameTime);
    }

private:
    int& draws;
    bool& gone;
};

TEST(SimpleAnimation, PlaysOnceThroughTheManagerAndGoesAfterItsLastFrame)
{
    sf::Image pixels;
    pixels.create(30, 10, sf::Color::Yellow);
    ContentImage sheet;
    ASSERT_TRUE(sheet.LoadFromImage(pixels));
    auto played = std::make_unique<SpriteAnimation>(Spark(3, 50.0f, false), &sheet, nullptr);

    int draws = 0;
    bool destroyed = false;
    GuiManager manager;
    auto* effect = static_cast<WatchedAnimation*>(
        manager.Add(std::make_unique<WatchedAnimation>(std::move(played), draws, destroyed)));
    // Belongs to the effect, so it must not be used after the Update that destroys the effect.
    SpriteAnimation& animation = effect->GetAnimation();
    EXPECT_EQ(animation.GetSprite()->getPosition(), sf::Vector2f(100.0f, 200.0f));

    std::vector<int> frames;
    std::vector<bool> doneAfter;
    for (int update = 0; update < 8; ++update)
    {
        manager.Update(20.0f);
        manager.Draw(20.0f);
        frames.push_back(animation.GetCurrentFrame());
        doneAfter.push_back(effect->done);
    }
    // A frame changes once its time exceeds 50 ms, and the rest carries over. The third update
    // reaches 60, leaving 10; the fifth reaches exactly 50 and stays; the sixth reaches 70,
    // leaving 20; the eighth reaches 60 and ends the effect.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(doneAfter,
              (std::vector<bool>{false, false, false, false, false, false, false, true}));
    // The effect is done after the eighth update but still drawn in that frame; the manager drops
    // it at the next Update.
    EXPECT_EQ(draws, 8);
    EXPECT_FALSE(destroyed);

    manager.Update(20.0f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(manager.size(), 0u);
    EXPECT_EQ(draws, 8);
}

TEST(SimpleAnimation, SpriteFollowsTheEffectsPosition)
{
    sf::Image pixels;
    pixels.create(30, 10, sf::Color::Yellow);
    ContentImage sheet;
    ASSERT_TRUE(sheet.LoadFromImage(pixels));
    SimpleAnimation effect(
        std::make_unique<SpriteAnimation>(Spark(3, 50.0f, true), &sheet, nullptr), {5.0f, 6.0f});
    // Differs from the place given at construction, so a sprite placed only once would be caught.
    effect.position = {70.0f, 80.0f};
    effect.Update(20.0f);
    EXPECT_EQ(effect.GetAnimation().GetSprite()->getPosition(), sf::Vector2f(70.0f, 80.0f));
}

TEST(SimpleAnimation, WithoutPictureStillEndsAsItsFramesRunOut)
{
    // Time runs the same without a picture: one frame of 100 ms needs six updates of 20 ms, as the
    // fifth only reaches 100. With no frames at all, the first update ends the effect.
    struct Case
    {
        const char* name;
        AnimationDefinition definition;
        bool known; // false: an Id that exists nowhere, with no frames at all
        int updatesUntilDone;
    };
    const Case cases[] = {
        {"three frames", Spark(3, 50.0f, false), true, 8},
        {"looping, ends after one round", Spark(3, 50.0f, true), true, 8},
        {"one long frame", Spark(1, 100.0f, false), true, 6},
        {"unknown Id", {}, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto animation = c.known ? std::make_unique<SpriteAnimation>(c.definition, nullptr, nullptr)
                                 : std::make_unique<SpriteAnimation>("gone");
        ASSERT_EQ(animation->GetSprite(), nullptr);
        SimpleAnimation effect(std::move(animation), {1.0f, 2.0f});
        int updates = 0;
        // The bound turns an effect that never ends into a failed comparison instead of a hanging
        // test.
        while (!effect.done && updates < 100)
        {
            effect.Update(20.0f);
            // There is no sprite here, so Draw must do nothing rather than follow a null pointer.
            effect.Draw(20.0f);
            ++updates;
        }
        EXPECT_EQ(updates, c.updatesUntilDone);
    }
}
} // namespace
