// Robots made from their definitions, and the match copy of a menu robot.
#include "gui/GuiManager.h"
#include "gui/HealthBar.h"
#include "players/RobotWorld.h"

namespace
{
using DefinitionTest = RobotWorld;

TEST_F(DefinitionTest, TheSectionFollowsThePlayerNumber)
{
    struct Case
    {
        int number;
        const char* victoryName;
        int maxEnergy;
    };
    // The odd maximums, -3 and 0, must come through as they are, and a missing victory name as an
    // empty one; loading does not correct either. Player 10 checks that a number of two digits
    // finds its own section.
    for (const Case& c : {Case{0, "Green", 10}, Case{2, "Two", 10}, Case{10, "Ten", 7},
                          Case{3, "", -3}, Case{7, "", 0}})
    {
        auto robot = LoadPlayer(0, c.number, 0, {100.0f, 200.0f}, *arena.GetScene());
        EXPECT_EQ(robot->playerNumber, c.number);
        EXPECT_EQ(robot->victoryName, c.victoryName) << c.number;
        EXPECT_EQ(robot->core.maxEnergy, c.maxEnergy) << c.number;
    }
}

TEST_F(DefinitionTest, ANewRobotIsAReadyBall)
{
    auto robot = LoadPlayer(0, 0, 0, {100.0f, 200.0f}, *arena.GetScene());
    EXPECT_EQ(robot->position, sf::Vector2f(100.0f, 200.0f));
    EXPECT_EQ(robot->homePosition, robot->position);
    EXPECT_TRUE(robot->Has(EntityFlags::Collides));
    EXPECT_TRUE(robot->Has(EntityFlags::Mobile));
    EXPECT_TRUE(robot->Has(EntityFlags::Collector));
    // A new robot can be touched but is not active: it waits for Activate.
    EXPECT_FALSE(robot->Has(EntityFlags::Active));
    EXPECT_EQ(robot->core.playerState, PlayerState::Ball);
    EXPECT_EQ(robot->direction, "E");
    EXPECT_EQ(robot->animationName, "Roll_");
    EXPECT_EQ(robot->energy, 10.0f);
    // The mass equals the energy from the start, so a robot that bounces before its first update
    // already has its proper weight.
    EXPECT_EQ(robot->core.mass, 10.0f);
    EXPECT_EQ(robot->core.bulletDamage, 2.5f);
    EXPECT_EQ(robot->core.shootThreshold, 30);
    // The offset counts upwards: a robot at height 500 fires from 450.
    EXPECT_EQ(robot->core.muzzleOffset, sf::Vector2f(0.0f, 50.0f));
    // 16 directions x 6 forms, and the transformation.
    EXPECT_EQ(robot->animations.size(), 16u * 6u + 1u);
    ASSERT_NE(robot->GetMask(), nullptr);
    // The pivot is the middle of the 50 unit mask, so `position` is the robot's centre.
    EXPECT_EQ(robot->GetPivot(), sf::Vector2f(25.0f, 25.0f));
    ASSERT_TRUE(robot->fireSound);
    EXPECT_NE(robot->fireSound->getBuffer(), nullptr);
    EXPECT_FALSE(robot->transformSound) << "no such sound: stays silent";
    ASSERT_NE(robot->GetHealthBar(), nullptr);
    ASSERT_NE(robot->GetHealthBar()->GetReading(), nullptr);
    EXPECT_EQ(robot->GetHealthBar()->GetReading()->energy, 10.0f);
    EXPECT_EQ(robot->GetHealthBar()->GetReading()->maxEnergy, 10);
}

TEST_F(DefinitionTest, TheEarlierNamespaceWinsAName)
{
    auto robot = LoadPlayer(0, 5, 0, {100.0f, 200.0f}, *arena.GetScene());
    SpriteAnimation* rolling = robot->FindAnimation("Roll_E");
    ASSERT_NE(rolling, nullptr);
    // Names are settled one by one: Roll_E comes from the sheet sorted first, with 1 frame, while
    // Roll_W still has its 2.
    EXPECT_EQ(rolling->GetFrameCount(), 1) << "the spare sheet's, listed first in sorted order";
    ASSERT_NE(robot->FindAnimation("Roll_W"), nullptr);
    EXPECT_EQ(robot->FindAnimation("Roll_W")->GetFrameCount(), 2);
}

TEST_F(DefinitionTest, RobotsJoiningAfterTheDataFolderWentAreMadeFromWhatWasReadBefore)
{
    // This first robot does two jobs: loading it gets the files read while they still exist, and
    // it is the measure for those made later.
    const auto before = LoadPlayer(0, 0, 0, {100.0f, 200.0f}, *arena.GetScene());
    std::filesystem::remove_all(folder.path / "Config");
    // Capturing starts after the folder is gone and covers both later robots, so a warning
    // repeated for the second one would show up in `said`.
    testing::internal::CaptureStdout();
    // Player 2 never joined before, but its definition is in the same file.
    const auto late = LoadPlayer(0, 2, 0, {100.0f, 200.0f}, *arena.GetScene());
    const auto again = LoadPlayer(0, 0, 0, {100.0f, 200.0f}, *arena.GetScene());
    const std::string said = testing::internal::GetCapturedStdout();

    for (const Player* robot : {late.get(), again.get()})
    {
        EXPECT_EQ(robot->animationName, before->animationName);
        EXPECT_EQ(robot->animations.size(), before->animations.size()) << "a visible robot";
        EXPECT_EQ(robot->core.maxSpeed, before->core.maxSpeed) << "a robot that can move";
        EXPECT_EQ(robot->core.acceleration, before->core.acceleration);
    }
    EXPECT_EQ(late->victoryName, "Two");
    // One line for each file gone, however many robots join.
    EXPECT_EQ(said, "Warning: Config/Players/Players.ini cannot be read any more; the game goes on "
                    "with the copy read before.\n"
                    "Warning: Config/Robot.ini cannot be read any more; the game goes on with the "
                    "copy read before.\n")
        << said;
}

TEST_F(DefinitionTest, AMissingMouseMakesARobotThatIgnoresInput)
{
    // The third argument picks the mouse, and there is none with index 7. The robot must then hold
    // null and check for it at each update.
    auto robot = LoadPlayer(0, 0, 7, {100.0f, 200.0f}, *arena.GetScene());
    EXPECT_EQ(robot->mouse, nullptr);
    // An inactive robot might stand still for that reason alone, so it is activated before the
    // updates.
    robot->Activate();
    robot->Update(10.0f);
    robot->Update(10.0f);
    EXPECT_EQ(robot->position, sf::Vector2f(100.0f, 200.0f));
}

TEST_F(DefinitionTest, TheMatchCopyKeepsTheRobotAndTakesOverItsBar)
{
    auto menuRobot = Robot(0);
    // Every value here differs from that of a new robot, so a copy that started afresh, or one
    // that kept too much, fails below.
    menuRobot->core.playerState = PlayerState::Tower;
    menuRobot->energy = 17.0f;
    menuRobot->direction = "NW";
    menuRobot->animationName = "Tower_";
    menuRobot->core.carriedVelocity = {50.0f, 0.0f};
    menuRobot->core.velocity = {50.0f, 0.0f};
    menuRobot->core.turretBonus = 2.0f;
    menuRobot->core.speedFactor = 1.5f;
    menuRobot->core.idleTime = 3.0f;
    HealthBar* bar = menuRobot->GetHealthBar();

    // Copying changes its source: the health bar moves over to the copy. Form, energy, direction
    // and speed factor stay, while motion, turret bonus and idle time start again from zero, so
    // that a robot does not roll into the match.
    auto copy = std::make_unique<Player>(*menuRobot);
    EXPECT_EQ(copy->core.playerState, PlayerState::Tower);
    EXPECT_EQ(copy->energy, 17.0f);
    EXPECT_EQ(copy->direction, "NW");
    EXPECT_EQ(copy->animationName, "Tower_");
    EXPECT_EQ(copy->core.speedFactor, 1.5f);
    EXPECT_EQ(copy->core.velocity, sf::Vector2f());
    EXPECT_EQ(copy->core.carriedVelocity, sf::Vector2f());
    EXPECT_EQ(copy->core.turretBonus, 0.0f);
    EXPECT_EQ(copy->core.idleTime, 0.0f);
    EXPECT_EQ(copy->mouse, &mouse);
    EXPECT_EQ(copy->victoryName, "Green");
    EXPECT_EQ(copy->animations.size(), menuRobot->animations.size());
    ASSERT_TRUE(copy->fireSound && menuRobot->fireSound);
    // Both robots play from the same sound buffer, so the buffer has to outlive the two of them.
    EXPECT_EQ(copy->fireSound->getBuffer(), menuRobot->fireSound->getBuffer());
    ASSERT_NE(copy->circleAnimation, nullptr);

    EXPECT_EQ(copy->GetHealthBar(), bar);
    EXPECT_EQ(menuRobot->GetHealthBar(), nullptr) << "the bar has one owner at a time";
    ASSERT_NE(bar->GetReading(), nullptr);
    EXPECT_EQ(bar->GetReading()->energy, 17.0f);
    // Both robots gain, by different amounts, to tell them apart: 17 + 1 = 18 is the copy's
    // energy, whereas the source would show 22.
    menuRobot->GainEnergy(5.0f);
    copy->GainEnergy(1.0f);
    EXPECT_EQ(bar->GetReading()->energy, 18.0f) << "the bar shows the copy";

    // The menu goes first; the bar lives on with the copy, then in the match's GUI.
    menuRobot.reset();
    // The released bar belongs to the temporary and is destroyed with it at the end of this
    // statement; `bar` may not be followed after that.
    EXPECT_EQ(copy->ReleaseHealthBar().get(), bar);
    EXPECT_EQ(copy->ReleaseHealthBar(), nullptr) << "released once only";
}

TEST_F(DefinitionTest, EveryBarIsDestroyedOnceWhoeverEndsUpOwningIt)
{
    // A robot that leaves the menu takes its bar along.
    Robot(0).reset();
    // A copy whose source is gone, and a bar handed to the match's GUI before both go.
    auto menuRobot = Robot(2);
    auto copy = std::make_unique<Player>(*menuRobot);
    GuiManager gui;
    HealthBar* bar = copy->GetHealthBar();
    gui.Add(copy->ReleaseHealthBar());
    EXPECT_TRUE(gui.Holds(bar));
    // The source goes before the GUI updates, so the bar is run once with only the copy left to
    // read from. Clear then destroys the bar, and the copy, which has released it, must not do so
    // again.
    menuRobot.reset();
    gui.Update(10.0f);
    gui.Clear();
    copy.reset();
}
} // namespace
