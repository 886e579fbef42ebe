/*
 * Checks how animated entities name directions, play and copy their animations, and how entities
 * switch on and off and decals leave their manager. The animation tests share a fixture that cuts
 * small animations from one white sheet. They step time by slightly more than a frame's delay, so
 * that one update means one frame.
 */
#include "world/AnimatedEntity.h"

#include "Core/ContentImage.h"
#include "world/DecalManager.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Adds nothing to AnimatedEntity but fixed starting values, which the copy test looks for again:
// rotation 45 and layer 3.
class Figure : public AnimatedEntity
{
public:
    Figure() : AnimatedEntity({10, 20}, 45.0f, EntityFlags::Mobile, 3.0f, nullptr) {}
    Figure(const Figure& other) = default;
};

TEST(AnimatedEntityCompass, NamesTheSixteenDirections)
{
    const Figure figure;
    // Positive y points south, as on the screen, and the zero vector counts as east. The sectors
    // are not centred on the compass points: (1, 1) is SE, yet its opposite (-1, -1) is WNW, and
    // straight up is NNW. Evening them out would break these rows.
    const std::vector<std::pair<sf::Vector2f, std::string>> cases = {
        {{1, 0}, "E"},      {{0, 0}, "E"},     {{0, 1}, "S"},    {{1, 1}, "SE"},
        {{-1, -1}, "WNW"},  {{0, -1}, "NNW"},  {{-1, 0}, "W"},   {{1, -1}, "NNE"},
        {{-1, 1}, "SW"},    {{2, 1}, "ESE"},   {{1, 2}, "SE"},   {{-1, 2}, "SSW"},
        {{-2, 1}, "SW"},    {{-2, -1}, "WNW"}, {{-1, -2}, "NW"}, {{1, -2}, "NNE"},
        {{2, -1}, "NE"},    {{3, 1}, "E"},     {{-3, -1}, "W"},  {{-0.2f, 1}, "S"},
        {{-1, -0.4f}, "W"},
    };
    for (const auto& [vector, name] : cases)
    {
        EXPECT_EQ(figure.DirectionName(vector), name) << vector.x << ", " << vector.y;
    }
}

TEST(AnimatedEntityCompass, KeepsTheDirectionForAVectorWithoutAngle)
{
    Figure figure;
    figure.direction = "SSW";
    // A NaN component leaves no angle to name, so the stored direction comes back instead.
    EXPECT_EQ(figure.DirectionName({std::nanf(""), 1}), "SSW");
}

class AnimatedEntitySheet : public ::testing::Test
{
protected:
    AnimatedEntitySheet()
    {
        sf::Image pixels;
        // Room for four frames of 4 x 4 in one row, the longest animation the tests build.
        pixels.create(16, 4, sf::Color::White);
        sheet.LoadFromImage(pixels);
    }
    std::unique_ptr<SpriteAnimation> Animation(const std::string& id, int frames)
    {
        AnimationDefinition definition;
        definition.id = id;
        definition.columns = frames;
        definition.frames = frames;
        definition.frameWidth = 4;
        definition.frameHeight = 4;
        definition.delay = 10.0f;
        definition.loop = true;
        return std::make_unique<SpriteAnimation>(definition, &sheet, nullptr);
    }
    // The animations are given this sheet's address. As a fixture member it outlives the figures,
    // which are local to the test bodies.
    ContentImage sheet;
};

TEST_F(AnimatedEntitySheet, PlaysItsCurrentAnimationWhereItStands)
{
    Figure figure;
    figure.animations.Add("walk_E", Animation("walk_E", 4));
    figure.animations.Add("idle", Animation("idle", 2));
    figure.animations.Add("walk_E", Animation("other", 1)); // the name is taken: ignored
    // Just above the delay of 10, so a playing animation moves from frame 0 to 1 and no further.
    const float dt = 11.0f;

    figure.Update(dt); // nothing plays while no animation is chosen
    EXPECT_EQ(figure.FindAnimation("walk_E")->GetCurrentFrame(), 0);

    figure.animationName = "walk_E";
    figure.position = {300, 400};
    figure.Update(dt);
    SpriteAnimation* walk = figure.FindAnimation("walk_E");
    EXPECT_EQ(walk->GetId(), "walk_E");
    EXPECT_EQ(walk->GetCurrentFrame(), 1);
    EXPECT_EQ(walk->GetSprite()->getPosition(), sf::Vector2f(300, 400));
    // Only the chosen animation advances; the other stays on its first frame.
    EXPECT_EQ(figure.FindAnimation("idle")->GetCurrentFrame(), 0);
    EXPECT_EQ(figure.FindAnimation("missing"), nullptr);
    EXPECT_EQ(figure.FindAnimation("walk_E"), walk);

    figure.SetAnimationPositions({5, 6});
    // Unlike Update, which was seen moving the playing sprite, this call also reaches an animation
    // that is not chosen.
    EXPECT_EQ(figure.FindAnimation("idle")->GetSprite()->getPosition(), sf::Vector2f(5, 6));
}

TEST_F(AnimatedEntitySheet, CopiesTakeThePlaceAndFreshAnimations)
{
    Figure figure;
    figure.animations.Add("walk_E", Animation("walk_E", 4));
    figure.animationName = "walk_E";
    figure.direction = "E";
    figure.energy = 50.0f;
    figure.homePosition = {1, 2};
    // Moves the original past its first frame, so that frame 0 in the copy shows a fresh animation
    // rather than a copied one.
    figure.Update(11.0f);

    const Figure copy(figure);
    EXPECT_EQ(copy.position, figure.position);
    EXPECT_EQ(copy.homePosition, sf::Vector2f(1, 2));
    EXPECT_EQ(copy.flags, figure.flags);
    EXPECT_EQ(copy.rotation, 45.0f);
    EXPECT_EQ(copy.layer, 3.0f);
    // Energy, direction and animation name are not carried over, although the original had all
    // three set.
    EXPECT_EQ(copy.energy, 0.0f);
    EXPECT_EQ(copy.direction, "");
    EXPECT_EQ(copy.animationName, "");
    ASSERT_EQ(copy.animations.size(), 1u);
    const SpriteAnimation& copied = *copy.animations.begin()->second;
    EXPECT_NE(&copied, figure.FindAnimation("walk_E"));
    EXPECT_EQ(copied.GetCurrentFrame(), 0);
}

TEST(EntityActivation, CallsItsHandlersOnlyOnAChange)
{
    // Counts handler calls. The repeated Activate and Deactivate below must leave each counter at
    // 1.
    struct Switch : Entity
    {
        Switch() : Entity({0, 0}, 0, nullptr) {}
        void Draw(float) override {}
        void OnActivate() override { ++activations; }
        void OnDeactivate() override { ++deactivations; }
        int activations = 0;
        int deactivations = 0;
    } entity;
    entity.Activate();
    entity.Activate();
    EXPECT_TRUE(entity.Has(EntityFlags::Active));
    entity.Deactivate();
    entity.Deactivate();
    EXPECT_FALSE(entity.Has(EntityFlags::Active));
    EXPECT_EQ(entity.activations, 1);
    EXPECT_EQ(entity.deactivations, 1);
    EXPECT_EQ(entity.homePosition, entity.position);
}

TEST(DecalManagerList, FinishedDecalsLeave)
{
    DecalManager decals;
    decals.AddDecal(std::make_unique<Decal>(sf::Vector2f(1, 1), nullptr, "a", "sheet"));
    decals.AddDecal(std::make_unique<Decal>(sf::Vector2f(2, 2), nullptr, "b", "sheet"));
    decals.Update(10.0f);
    ASSERT_EQ(decals.GetDecals().size(), 2u);
    EXPECT_EQ(decals.GetDecals()[0]->animationName, "a");
    EXPECT_EQ(decals.GetDecals()[0]->flags, 0u);
    // Setting the flag removes nothing by itself; the next Update drops the decal, and the
    // remaining one moves up to index 0.
    decals.GetDecals()[0]->finished = true;
    decals.Update(10.0f);
    ASSERT_EQ(decals.GetDecals().size(), 1u);
    EXPECT_EQ(decals.GetDecals()[0]->animationName, "b");
}
} // namespace
