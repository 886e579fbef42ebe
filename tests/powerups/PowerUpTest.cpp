// Tokens: how long they are shown, who may take them, what they give, and their files.
#include "powerups/PickUpEffect.h"
#include "powerups/PowerUpWorld.h"

#include <SFML/Audio/Sound.hpp>

namespace
{
using PowerUpTest = PowerUpWorld;

const sf::Vector2f Middle{32.0f, 32.0f};

TEST_F(PowerUpTest, IsShownUntilTheUpdateThatUsesUpItsTime)
{
    auto token = EnergyPower::Load(*arena.GetScene(), Middle);
    // The token has 5000 ms, and 500 updates of 10 ms use them up. It is hidden within update 500
    // itself, not in the one after.
    for (int update = 1; update <= 500; ++update)
    {
        token->Update(10.0f);
        const bool shown = update < 500;
        ASSERT_EQ(token->visible, shown) << "after update " << update;
        ASSERT_EQ(Drawn(*token), shown) << "after update " << update;
    }
    const float left = token->visibleTimer;
    token->Update(10.0f);
    EXPECT_EQ(token->visibleTimer, left) << "a hidden token's time stands still";
}

TEST_F(PowerUpTest, AnExpiredTokenIsStillTakenWithItsWholeBonus)
{
    for (const PowerUpKind& kind : PowerUpKinds)
    {
        // A bonus of 4 and 20 ms of showing, so the single update of 20 ms below hides the token
        // before the robot meets it.
        WriteDefinition(kind, 4.0f, 20.0f);
        auto robot = Robot();
        auto token = kind.load(*arena.GetScene(), robot->position);
        token->Update(20.0f);
        ASSERT_FALSE(token->visible) << kind.name;
        // Read now because the robot is moved into the entity manager next, after which it can be
        // reached through taker alone.
        const float before = kind.bonus(*robot);
        Player* taker = static_cast<Player*>(Entities().AddEntity(std::move(robot)));
        // Added after the robot, so its turn comes later in the same update, when it has already
        // been taken. The other order would leave it in the list for one more update.
        Entities().AddEntity(std::move(token));

        // Taken during the robot's turn, the token is found dead at its own and removed.
        Entities().Update(10.0f);
        EXPECT_FLOAT_EQ(kind.bonus(*taker), before + 4.0f) << kind.name;
        EXPECT_EQ(Entities().GetEntities(), std::vector<Entity*>{taker}) << kind.name;
        // Destroys the robot behind taker as well, and leaves the manager empty for the next kind.
        Entities().Clear();
    }
}

TEST_F(PowerUpTest, BonusesAddUpWithoutLimit)
{
    struct Case
    {
        const PowerUpKind& kind;
        float afterTwo;
    };
    // Two tokens of 0.5 add 1 to what a new robot has, which is 10, 1 and 0. An energy of 11 is
    // above the robot's maximum of 10, which does not hold a bonus back.
    for (const Case& c :
         {Case{PowerUpKinds[0], 11.0f}, Case{PowerUpKinds[1], 2.0f}, Case{PowerUpKinds[2], 1.0f}})
    {
        auto robot = Robot();
        for (int i = 0; i < 2; ++i)
        {
            // The token is gone at the end of the statement, so the bonus has to live in the robot
            // and not in the token.
            c.kind.make(0.5f)->OnCollision(robot.get());
        }
        EXPECT_FLOAT_EQ(c.kind.bonus(*robot), c.afterTwo) << c.kind.name;
    }
}

// Three things must hold together: the toucher is a robot, has Collector and lacks NoCollide. Each
// of the first three rows fails one of them, the last meets them all.
TEST_F(PowerUpTest, OnlyALiveRobotCollectorTakesIt)
{
    auto dying = Robot();
    dying->flags |= EntityFlags::NoCollide;
    auto noCollector = Robot();
    // Clears this one bit and keeps the others, so the missing Collector alone explains the
    // refusal.
    noCollector->flags &= ~static_cast<std::uint32_t>(EntityFlags::Collector);
    auto robot = Robot();
    Crate crate(EntityFlags::Collector | EntityFlags::Collides);
    struct Case
    {
        const char* name;
        Entity* toucher;
        bool takes;
    };
    for (const Case& c :
         {Case{"dying robot", dying.get(), false},
          Case{"robot without Collector", noCollector.get(), false},
          Case{"Collector that is no robot", &crate, false}, Case{"live robot", robot.get(), true}})
    {
        auto token = Made<EnergyPower>(4.0f);
        const float energy = c.toucher->energy;
        token->OnCollision(c.toucher);
        EXPECT_EQ(c.toucher->energy, c.takes ? energy + 4.0f : energy) << c.name;
        // A refused token stays shown, alive and open to touch, so a robot that may take it still
        // can.
        EXPECT_EQ(token->visible, !c.takes) << c.name;
        EXPECT_EQ(token->Has(EntityFlags::Dead), c.takes) << c.name;
        EXPECT_EQ(token->Has(EntityFlags::NoCollide), c.takes) << c.name;
    }
}

TEST_F(PowerUpTest, TakingATokenFlashesAndSoundsItsKindsPickUp)
{
    LoadPickUps();
    for (const PowerUpKind& kind : PowerUpKinds)
    {
        SCOPED_TRACE(kind.name);
        // The effect of the kind before is still waiting for its sound, so it must go before
        // effects are counted again.
        Gui().Clear();
        auto robot = Robot();
        auto token = kind.load(*arena.GetScene(), {20.0f, 30.0f});
        Player* taker = static_cast<Player*>(Entities().AddEntity(std::move(robot)));
        BasePowerUp* taken = static_cast<BasePowerUp*>(Entities().AddEntity(std::move(token)));
        taken->OnCollision(taker);

        ASSERT_EQ(Gui().size(), 1u);
        auto* effect = dynamic_cast<PickUpEffect*>(Gui().At(0));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->position, sf::Vector2f(20.0f, 30.0f)) << "where the token lay";
        SpriteAnimation& flash = effect->GetAnimation();
        // One name, kind.pickUp, finds the animation, its sheet and the sound, so the content
        // needs all three under it.
        EXPECT_EQ(flash.GetId(), kind.pickUp);
        EXPECT_EQ(flash.GetSheet(), content.GetImage(kind.pickUp));
        EXPECT_EQ(effect->GetSound().getBuffer(), content.GetSoundBuffer(kind.pickUp));
        EXPECT_EQ(effect->GetSound().getStatus(), sf::Sound::Playing);

        // The flash is over in two frames; the effect waits for its sound.
        for (int update = 0; update < 5; ++update)
        {
            // Five updates are 55 ms of game time, enough for the flash, while the sound plays on
            // in real time.
            Gui().Update(11.0f);
        }
        EXPECT_TRUE(flash.IsFinished());
        EXPECT_EQ(Gui().size(), 1u) << "the sound is cut off";
        Entities().Clear();
    }
}

TEST_F(PowerUpTest, APickUpWithoutContentShowsAndSoundsNothingAndStillGivesItsBonus)
{
    // Made from three null pointers, so a token loaded here has to do without anything a scene
    // would offer it.
    Scene bare(nullptr, nullptr, nullptr);
    for (const PowerUpKind& kind : PowerUpKinds)
    {
        SCOPED_TRACE(kind.name);
        Gui().Clear();
        auto robot = Robot();
        const float before = kind.bonus(*robot);
        // Content without the pick-up's names, and a state without content at all.
        kind.load(*arena.GetScene(), Middle)->OnCollision(robot.get());
        kind.load(bare, Middle)->OnCollision(robot.get());
        EXPECT_FLOAT_EQ(kind.bonus(*robot), before + 2.0f);

        // Two tokens were taken but one effect is there: the arena's token added it, the one from
        // the bare scene added none.
        ASSERT_EQ(Gui().size(), 1u);
        auto* effect = dynamic_cast<PickUpEffect*>(Gui().At(0));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetAnimation().GetSprite(), nullptr);
        EXPECT_EQ(effect->GetSound().getStatus(), sf::Sound::Stopped);
        // The effect has no sprite, so drawing it must pass over the null pointer.
        Gui().Draw(10.0f);
        for (int update = 0; update < 3; ++update)
        {
            Gui().Update(11.0f);
        }
        EXPECT_EQ(Gui().size(), 0u) << "done as soon as its nothing is over";
    }
}

TEST_F(PowerUpTest, LoadReadsItsKindsFile)
{
    const sf::Vector2f at{20.0f, 30.0f};
    for (const PowerUpKind& kind : PowerUpKinds)
    {
        // The values all differ from one another, so two keys read into each other's place would
        // show.
        WriteDefinition(kind, "Rotation = 30\nLayer = 2\nCollisionMapIMG = token_mask\n"
                              "PivotX = 3\nPivotY = 4\nPowerUpVisibleTimer = 700\n" +
                                  std::string(kind.amountKey) +
                                  " = 1.5\nAnimationNamespacesFile = Config/PowerUp/Tokens.ini\n");
        auto token = kind.load(*arena.GetScene(), at);
        EXPECT_EQ(token->rotation, 30.0f) << kind.name;
        EXPECT_EQ(token->layer, 2.0f) << kind.name;
        // Compared by address: the token points at the mask the image holds, so the image has to
        // outlive the token.
        EXPECT_EQ(token->GetMask(), &content.GetImage("token_mask")->Mask()) << kind.name;
        EXPECT_EQ(token->GetPivot(), sf::Vector2f(3.0f, 4.0f)) << kind.name;
        EXPECT_EQ(token->GetMaskPosition(), at) << kind.name;
        EXPECT_EQ(token->position, at) << kind.name;
        EXPECT_EQ(token->visibleTimer, 700.0f) << kind.name;
        EXPECT_EQ(token->flags, EntityFlags::Collides | EntityFlags::Active) << kind.name;
        // Name and direction are kept apart and joined into an Id such as powerup_strength_SSW.
        EXPECT_EQ(token->animationName + token->direction,
                  kind.animationPrefix + std::string("SSW"))
            << kind.name;
        token->Update(10.0f);
        EXPECT_TRUE(Drawn(*token)) << kind.name;

        auto robot = Robot();
        const float before = kind.bonus(*robot);
        token->OnCollision(robot.get());
        EXPECT_FLOAT_EQ(kind.bonus(*robot), before + 1.5f) << kind.name;
    }
}

TEST_F(PowerUpTest, TokensMadeAfterTheDataFolderWentAreMadeFromWhatWasReadBefore)
{
    for (const PowerUpKind& kind : PowerUpKinds)
    {
        WriteDefinition(kind, "Rotation = 30\nLayer = 2\nCollisionMapIMG = token_mask\n"
                              "PivotX = 3\nPivotY = 4\nPowerUpVisibleTimer = 700\n" +
                                  std::string(kind.amountKey) +
                                  " = 1.5\nAnimationNamespacesFile = Config/PowerUp/Tokens.ini\n");
        // The token is dropped at once; what matters is that loading it leaves a copy of both
        // files in memory.
        kind.load(*arena.GetScene(), Middle);
    }
    std::filesystem::remove_all(folder.path / "Config");
    testing::internal::CaptureStdout();
    // The second round would bring the warnings again if they were given for each token instead of
    // once for each file.
    for (int round = 0; round < 2; ++round)
    {
        for (const PowerUpKind& kind : PowerUpKinds)
        {
            auto token = kind.load(*arena.GetScene(), Middle);
            EXPECT_EQ(token->rotation, 30.0f) << kind.name;
            EXPECT_EQ(token->layer, 2.0f) << kind.name;
            EXPECT_EQ(token->GetMask(), &content.GetImage("token_mask")->Mask()) << kind.name;
            EXPECT_EQ(token->GetPivot(), sf::Vector2f(3.0f, 4.0f)) << kind.name;
            EXPECT_EQ(token->visibleTimer, 700.0f) << kind.name;
            token->Update(10.0f);
            EXPECT_TRUE(Drawn(*token)) << kind.name << " is seen";

            auto robot = Robot();
            const float before = kind.bonus(*robot);
            token->OnCollision(robot.get());
            EXPECT_FLOAT_EQ(kind.bonus(*robot), before + 1.5f) << kind.name;
        }
    }
    // One line for each file gone, however many tokens are made.
    const std::string said = testing::internal::GetCapturedStdout();
    const std::string goesOn = " cannot be read any more; the game goes on with the copy read "
                               "before.\n";
    // Tokens.ini comes second because the first kind loaded is also the first to need it. The
    // other two kinds share it, so they add just their own file's line.
    EXPECT_EQ(said, "Warning: Config/PowerUp/EnergyPower.ini" + goesOn +
                        "Warning: Config/PowerUp/Tokens.ini" + goesOn +
                        "Warning: Config/PowerUp/SpeedPower.ini" + goesOn +
                        "Warning: Config/PowerUp/TurretPower.ini" + goesOn);
}

TEST_F(PowerUpTest, AFileWithoutValuesGivesATokenThatExpiresAtOnceAndGivesNothing)
{
    for (const PowerUpKind& kind : PowerUpKinds)
    {
        // The full file is loaded first so that a copy of it exists. The emptied file must then
        // replace that copy, not be mistaken for a file that has gone.
        ASSERT_NE(kind.load(*arena.GetScene(), Middle)->GetMask(), nullptr) << kind.name;
        WriteDefinition(kind, "");
        auto token = kind.load(*arena.GetScene(), Middle);
        EXPECT_EQ(token->GetMask(), nullptr) << kind.name << " is read anew";
        EXPECT_EQ(token->animations.size(), 0u) << kind.name;
        EXPECT_EQ(token->GetPivot(), sf::Vector2f()) << kind.name;
        EXPECT_EQ(token->rotation, 0.0f) << kind.name;
        EXPECT_EQ(token->layer, 0.0f) << kind.name;
        // Without a value the timer starts at 0, so the first update already uses it up.
        token->Update(10.0f);
        EXPECT_FALSE(token->visible) << kind.name;

        auto robot = Robot();
        const float before = kind.bonus(*robot);
        token->OnCollision(robot.get());
        EXPECT_EQ(kind.bonus(*robot), before) << kind.name;
    }
}

TEST_F(PowerUpTest, WithoutContentATokenHasNeitherMaskNorAnimations)
{
    Scene bare(nullptr, nullptr, nullptr);
    for (const PowerUpKind& kind : PowerUpKinds)
    {
        auto token = kind.load(bare, Middle);
        EXPECT_EQ(token->GetMask(), nullptr) << kind.name;
        EXPECT_EQ(token->animations.size(), 0u) << kind.name;
        // The 5000 comes from the definition, which is read even when the scene has no content to
        // take a mask or sheets from.
        EXPECT_EQ(token->visibleTimer, 5000.0f) << kind.name << " still reads its file";
    }
}

TEST_F(PowerUpTest, TheFirstSheetInSortedOrderGivesAnAnimation)
{
    // Written against the sorted order: [a] comes before [b], and within [a] first comes before z.
    // So other_tokens is read first and tokens after it.
    folder.Write("Config/PowerUp/Tokens.ini",
                 "[b]\nlook = tokens\n[a]\nz = tokens\nfirst = other_tokens\n");
    auto token = EnergyPower::Load(*arena.GetScene(), Middle);
    ASSERT_NE(token->FindAnimation("powerup_strength_SSW"), nullptr);
    // A sheet read later does not replace an Id that is already there, so the animation from
    // other_tokens stays.
    EXPECT_EQ(token->FindAnimation("powerup_strength_SSW")->GetSheet(),
              content.GetImage("other_tokens"));
    ASSERT_NE(token->FindAnimation("powerup_speed_SSW"), nullptr) << "later sheets add new Ids";
    EXPECT_EQ(token->FindAnimation("powerup_speed_SSW")->GetSheet(), content.GetImage("tokens"));
}
} // namespace
