// The spawner: when it tries, where and what it makes, and where it must not.
#include "powerups/PowerUpWorld.h"

#include <cstdlib>
#include <ctime>
#include <functional>

namespace
{
using SpawnerTest = PowerUpWorld;

const sf::Vector2f Spot{32.0f, 32.0f};

TEST_F(SpawnerTest, TriesOneUpdateAfterTheWaitRunsOutAndWaitsAfreshEachTime)
{
    struct Case
    {
        float startTimer;
        float frame;
        std::vector<int> attempts; // the updates that add a token
    };
    // One update brings the wait to zero or below and the next makes the attempt: 300 ms in frames
    // of 10 are used up at update 30, so the token comes at 31. In frames of 30, update 334 takes
    // 10000 to -20 and 335 attempts. The overrun is not carried over, or the second token would
    // come at 669 instead of 670.
    for (const Case& c : {Case{10000.0f, 10.0f, {1001, 2002}}, Case{10000.0f, 30.0f, {335, 670}},
                          Case{300.0f, 10.0f, {31, 62, 93}}, Case{0.0f, 10.0f, {2, 4, 6}}})
    {
        WriteSettings(1, c.startTimer, {Spot});
        PowerUpSpawner spawner(*arena.GetScene());
        std::vector<int> attempts;
        for (int update = 1; update <= c.attempts.back(); ++update)
        {
            spawner.Update(c.frame);
            if (!Entities().GetEntities().empty())
            {
                attempts.push_back(update);
                // Frees the spawn point, since a token left there would refuse the next one.
                Entities().Clear();
            }
        }
        EXPECT_EQ(attempts, c.attempts) << c.startTimer << " ms in frames of " << c.frame;
    }
}

TEST_F(SpawnerTest, TheMatchsTokensAreWholeWhenTheDataFolderGoesBeforeTheFirstIsMade)
{
    WriteSettings(1, 0.0f, {Spot});
    PowerUpSpawner spawner(*arena.GetScene());
    // The settings, the three definitions and Tokens.ini go once the spawner is built; the images
    // under Content stay. For the tokens below to be whole, their values must have been read by
    // now.
    std::filesystem::remove_all(folder.path / "Config");
    testing::internal::CaptureStdout();
    int made = 0;
    // With no wait, updates 2, 4 and 6 each make a token, which gives the three counted at the
    // end.
    for (int update = 1; update <= 6; ++update)
    {
        spawner.Update(10.0f);
        for (Entity* entity : Entities().GetEntities())
        {
            auto* token = dynamic_cast<BasePowerUp*>(entity);
            if (!token)
            {
                continue;
            }
            ++made;
            EXPECT_EQ(token->position, Spot);
            EXPECT_NE(token->GetMask(), nullptr) << "a token that can be taken";
            EXPECT_EQ(token->visibleTimer, 5000.0f);
            token->Update(10.0f);
            EXPECT_TRUE(Drawn(*token)) << "a token that is seen";
        }
        Entities().Clear();
    }
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(made, 3);
    EXPECT_NE(said.find("Warning: Config/PowerUp/Tokens.ini cannot be read any more"),
              std::string::npos)
        << said;
}

TEST_F(SpawnerTest, AnythingOnTheSpawnPointRefusesTheTokenAndTheWaitStartsAgain)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<Entity>()> make;
        sf::Vector2f spawnPoint;
        bool refused;
    };
    const auto robot = [this] { return std::unique_ptr<Entity>(Robot(0, Spot)); };
    const auto resting = [this]
    {
        auto idle = Robot(0, Spot);
        idle->Deactivate();
        return std::unique_ptr<Entity>(std::move(idle));
    };
    const auto shown = [this]
    { return std::unique_ptr<Entity>(Loaded<SpeedPower>(*arena.GetScene(), Spot)); };
    const auto expired = [this]
    {
        auto token = Loaded<SpeedPower>(*arena.GetScene(), Spot);
        token->visible = false;
        return std::unique_ptr<Entity>(std::move(token));
    };
    const auto taken = [this]
    {
        auto token = Loaded<SpeedPower>(*arena.GetScene(), Spot);
        // The robot lives until the end of this statement, so its pointer is good just for the
        // call. The token is handed on although it has been taken.
        token->OnCollision(Robot().get());
        return std::unique_ptr<Entity>(std::move(token));
    };
    for (const Case& c :
         {Case{"robot", robot, Spot, true}, Case{"inactive robot", resting, Spot, true},
          Case{"shown token", shown, Spot, true}, Case{"expired token", expired, Spot, true},
          Case{"taken token not yet removed", taken, Spot, true},
          Case{"robot away from the point", robot, {500.0f, 500.0f}, false}})
    {
        WriteSettings(1, 20.0f, {c.spawnPoint});
        Entity* blocker = Entities().AddEntity(c.make());
        PowerUpSpawner spawner(*arena.GetScene());
        // 20 ms in frames of 10 end at update 2, so update 3 makes the one attempt.
        for (int update = 1; update <= 3; ++update)
        {
            spawner.Update(10.0f);
        }
        EXPECT_EQ(spawner.spawnPointNumber, 1) << c.name << ": an attempt was made";
        // One entity means the blocker alone; two mean that a token joined it, as in the last
        // case, where the robot stands at Spot and the spawn point is elsewhere.
        EXPECT_EQ(Entities().GetEntities().size(), c.refused ? 1u : 2u) << c.name;
        EXPECT_EQ(Entities().GetEntities().front(), blocker) << c.name;
        EXPECT_TRUE(spawner.waiting) << c.name;
        EXPECT_EQ(spawner.timer, 20.0f) << c.name;
        Entities().Clear();
    }
}

TEST_F(SpawnerTest, WithoutSpawnPointsNothingIsTriedButTheWaitStartsAgain)
{
    std::srand(7);
    const int firstOfSeven = std::rand();
    for (int count : {0, -2})
    {
        // One spawn point is written, so it is the count of zero or less that stops the attempt.
        WriteSettings(count, 30.0f, {Spot});
        PowerUpSpawner spawner(*arena.GetScene());
        // Seeded after the spawner is built, so the last check concerns the updates alone: a call
        // of rand in one of them would move the sequence past its first number.
        std::srand(7);
        for (int update = 1; update <= 4; ++update)
        {
            spawner.Update(10.0f);
        }
        EXPECT_TRUE(spawner.waiting) << count;
        EXPECT_EQ(spawner.timer, 30.0f) << count;
        EXPECT_EQ(spawner.spawnPointNumber, 0) << count;
        EXPECT_EQ(spawner.kind, 0) << count;
        EXPECT_TRUE(Entities().GetEntities().empty()) << count;
        EXPECT_EQ(std::rand(), firstOfSeven) << count << ": the generator was left alone";
    }
}

TEST_F(SpawnerTest, TheClocksSecondSeedsTheSpawnPointFirstThenTheKind)
{
    const std::vector<sf::Vector2f> points = {{40, 10},  {100, 20}, {160, 30}, {220, 40},
                                              {280, 50}, {340, 60}, {400, 70}, {460, 80}};
    WriteSettings(8, 0.0f, points);
    PowerUpSpawner spawner(*arena.GetScene());
    // An attempt whose second is known: the clock read the same just before and after it.
    std::time_t before = 0;
    std::time_t after = 1;
    // Each round takes two updates: the first ends the wait, the second makes the attempt. The
    // starting values differ so that the loop runs at least once.
    for (int tries = 0; tries < 5 && before != after; ++tries)
    {
        Entities().Clear();
        spawner.Update(10.0f);
        before = std::time(nullptr);
        spawner.Update(10.0f);
        after = std::time(nullptr);
    }
    ASSERT_EQ(before, after);

    // The same seed repeats the same numbers: the first gives the point, 1 to 8, the second the
    // kind, 1 to 3. Drawing the kind first would swap the two numbers.
    std::srand(static_cast<unsigned>(before));
    const int point = std::rand() % 8 + 1;
    const int kind = std::rand() % 3 + 1;
    EXPECT_EQ(spawner.spawnPointNumber, point);
    EXPECT_EQ(spawner.spawnPointSection, "SpawnPoint" + std::to_string(point));
    EXPECT_EQ(spawner.kind, kind);
    EXPECT_EQ(spawner.spawnPosition, points[static_cast<std::size_t>(point - 1)]);
    const std::vector<Entity*> added = Entities().GetEntities();
    ASSERT_EQ(added.size(), 1u);
    auto* token = dynamic_cast<BasePowerUp*>(added[0]);
    ASSERT_NE(token, nullptr);
    // Kinds count from 1 in the order of PowerUpKinds: 1 is EnergyPower, 2 SpeedPower, 3
    // TurretPower.
    EXPECT_EQ(token->animationName, PowerUpKinds[kind - 1].animationPrefix);
    EXPECT_EQ(token->position, points[static_cast<std::size_t>(point - 1)]);
}
} // namespace
