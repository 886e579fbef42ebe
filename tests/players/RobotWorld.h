#pragma once

// A small arena for driving robots frame by frame: a game folder with tiny hand-made
// sheets and definitions, a state with its entity and GUI managers, and a mouse record
// the test moves itself. Content needs a window, so this runs under a virtual display.
#include "Core/ContentManager.h"
#include "input/InputManager.h"
#include "input/MouseState.h"
#include "match/GamePlay.h"
#include "players/Player.h"
#include "state/BaseState.h"
#include "state/StateManager.h"
#include "support/ContentFixtures.h"
#include "support/FakeMouseKit.h"
#include "support/TempFolder.h"
#include "world/Scene.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

// A state that runs nothing by itself; it has match rules when the test asks for them.
class TestArena : public BaseState
{
public:
    void Update(float) override {}
    void Draw(float) override {}
    GamePlay* GetGamePlay() const { return matchRules.get(); }
    // Gives the arena match rules: its robots post their events to them from now on.
    void SetRules(std::unique_ptr<GamePlay> rules)
    {
        matchRules = std::move(rules);
        scene->SetEventSink(matchRules.get());
    }

    std::unique_ptr<GamePlay> matchRules;
};

inline const char* const CompassNames[] = {"E", "ESE", "SE", "SSE", "S", "SSW", "SW", "WSW",
                                           "W", "WNW", "NW", "NNW", "N", "NNE", "NE", "ENE"};

class RobotWorld : public ::testing::Test
{
protected:
    // `mice`: how many mice the input manager's kit offers (their names: "mouse 0", …).
    explicit RobotWorld(int mice = 1)
        : inside(folder.path), window(sf::VideoMode(64, 64), "Tinkerfell", sf::Style::None),
          input(MakeKit(mice)), manager(window, content, input)
    {
        WriteSheets();
        WriteDefinitions();
        testing::internal::CaptureStdout();
        content.LoadImage("robot", "Content/robot.png");
        content.LoadImage("spare", "Content/spare.png");
        content.LoadImage("bullet", "Content/bullet.png");
        content.LoadImage("particle_gettingHit", "Content/spark.png");
        content.LoadImage("particle_pvp", "Content/ring.png");
        content.LoadImage("CollisionMap", "Content/disc.png");
        content.LoadImage("startbutton", "Content/pad.png");
        content.LoadImage("startbutton_kollision", "Content/pad_mask.png");
        content.LoadSound("PHSkjut", "Content/shot.wav");
        testing::internal::GetCapturedStdout();
        content.LoadAnimations(&window);
        arena.Initialize(&manager, &window, &content, &input);
    }

    // Robot `number` as the menu makes it, steered by the test's mouse record, already
    // through its first update (a ball at rest).
    std::unique_ptr<Player> Robot(int number = 0, sf::Vector2f at = {960.0f, 540.0f})
    {
        auto robot = LoadPlayer(0, number, 0, at, *arena.GetScene());
        robot->mouse = &mouse;
        robot->lastMouseX = mouse.x;
        robot->lastMouseY = mouse.y;
        robot->Activate();
        robot->Update(10.0f);
        return robot;
    }

    void Move(int dx, int dy)
    {
        mouse.x += dx;
        mouse.y += dy;
    }

    // Runs updates until the robot reaches `wanted` (at most `frames`).
    static bool UpdateUntil(Player& robot, PlayerState wanted, int frames = 50)
    {
        for (int i = 0; i < frames && robot.core.playerState != wanted; ++i)
        {
            robot.Update(10.0f);
        }
        return robot.core.playerState == wanted;
    }

    std::unique_ptr<FakeMouseKit> MakeKit(int mice)
    {
        std::vector<std::string> names;
        for (int n = 0; n < mice; ++n)
        {
            names.push_back("mouse " + std::to_string(n));
        }
        auto made = std::make_unique<FakeMouseKit>(names);
        kit = made.get();
        return made;
    }

    FakeMouseKit* kit = nullptr; // the input manager's
    TempFolder folder;
    WorkingDirectory inside;
    sf::RenderWindow window;
    ContentManager content;
    InputManager input;
    StateManager manager;
    TestArena arena;
    MouseState mouse{0, "test mouse"};

private:
    static std::string Animation(const std::string& id, int frames, bool loop, int x = 0)
    {
        std::ostringstream line;
        line << "<Animation Id=\"" << id << "\" PosInSpriteSheetX=\"" << x
             << "\" PosInSpriteSheetY=\"0\" Columns=\"" << frames << "\" Frames=\"" << frames
             << "\" FrameWidth=\"8\" FrameHeight=\"8\" xPivot=\"4\" yPivot=\"4\" Delay=\"10\" "
                "Loop=\""
             << (loop ? 1 : 0) << "\"/>";
        return line.str();
    }

    void WriteSheets()
    {
        // Every robot animation shares the frames of one 24 x 8 strip; the short delay
        // and few frames make the forms change within a few 10 ms updates.
        std::string robot = "<S><Animations>";
        for (const char* d : CompassNames)
        {
            const std::string D = d;
            robot += Animation("Roll_" + D, 2, true) + Animation("Rest_" + D, 1, true) +
                     Animation("Tower_" + D, 1, true) + Animation("Fire_" + D, 2, false) +
                     Animation("BallBurst_" + D, 3, false) + Animation("TowerBurst_" + D, 3, false);
        }
        robot += Animation("Transform", 3, false) + "</Animations></S>";
        folder.Write("Content/Animations/robot.xml", robot);
        // A second sheet offering a rolling animation of its own, with one frame only.
        folder.Write("Content/Animations/spare.xml",
                     "<S><Animations>" + Animation("Roll_E", 1, true) + "</Animations></S>");
        folder.Write("Content/Animations/bullet.xml",
                     "<S><Animations>" + Animation("bullet", 1, true) +
                         Animation("C_bullet", 1, true, 8) + "</Animations></S>");
        folder.Write("Content/Animations/particle_gettingHit.xml",
                     "<S><Animations>" + Animation("particle_gettingHit", 2, false) +
                         "</Animations></S>");
        folder.Write("Content/Animations/particle_pvp.xml",
                     "<S><Animations>" + Animation("particle_pvp", 2, false) + "</Animations></S>");
        folder.Write("Content/Animations/startbutton.xml",
                     "<S><Animations>" + Animation("startbutton_activate", 2, true) +
                         Animation("startbutton_deactivate", 1, false, 16) + "</Animations></S>");
        WritePng(folder.path / "Content/pad.png", 24, 8, sf::Color::Green);
        WritePng(folder.path / "Content/pad_mask.png", 160, 160, sf::Color::Black);
        WritePng(folder.path / "Content/robot.png", 24, 8, sf::Color(0, 200, 0));
        WritePng(folder.path / "Content/spare.png", 8, 8, sf::Color(200, 0, 0));
        WritePng(folder.path / "Content/bullet.png", 16, 8, sf::Color::Black);
        WritePng(folder.path / "Content/spark.png", 16, 8, sf::Color::Yellow);
        WritePng(folder.path / "Content/ring.png", 16, 8, sf::Color::White);
        WritePng(folder.path / "Content/disc.png", 50, 50, sf::Color::Black);
        WriteWav(folder.path / "Content/shot.wav");
    }

protected:
    // The keys of a robot that has every animation of the small sheets.
    static std::string RobotDefinition()
    {
        return "WalkingAnimation = Roll_\nIdleBallAnimation = Rest_\n"
               "TowerAnimation = Tower_\nFireAnimation = Fire_\n"
               "TransformationAnimation = Transform\n"
               "ExplosionBall = BallBurst_\nExplosionTower = TowerBurst_\n"
               "MaxSpeed = 1000\nAccelerationModifier = 2\n"
               "DeccelerationModifier = 0\nShootTreshold = 30\n"
               "BulletDamage = 2.5\nEnergy = 10\n"
               "AnimationNamespacesFile = Config/Robot.ini\n";
    }

private:
    void WriteDefinitions()
    {
        const std::string robot = RobotDefinition();
        folder.Write("Config/Players/Players.ini",
                     "[Player0]\nVictoryName = Green\n" + robot + "[Player2]\nVictoryName = Two\n" +
                         robot + "[Player10]\nVictoryName = Ten\nEnergy = 7.99\n" + robot +
                         "[Player3]\nEnergy = -3.5\n" + robot +
                         "[Player4]\nVictoryName = Bare\nWalkingAnimation = Roll_\n"
                         "MaxSpeed = 1000\nEnergy = 10\nAnimationNamespacesFile = Config/Bare.ini\n"
                         "[Player5]\nVictoryName = Spare\n" +
                         robot.substr(0, robot.find("AnimationNamespacesFile")) +
                         "AnimationNamespacesFile = Config/Spare.ini\n");
        folder.Write("Config/Robot.ini", "[Robot]\nbody = robot\n");
        // Sections and keys in sorted order: "a" before "b", so the spare sheet comes first.
        folder.Write("Config/Spare.ini", "[b]\nbody = robot\n[a]\nfirst = spare\n");
        folder.Write("Config/Bare.ini", "[Robot]\nonly = spare\n");
    }
};
