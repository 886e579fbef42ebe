// A gamepad's whole way through the start menu: it joins by a sideways push of its left
// stick, rolls, folds into a turret, arms and fires with the right stick, and leaves when
// its plug is pulled.
#include "input/InputManager.h"
#include "input/gamepads/GamepadBackend.h"
#include "menu/StartMeny.h"
#include "players/Bullet.h"
#include "players/RobotWorld.h"
#include "support/VirtualPad.h"
#include "world/EntityManager.h"

#include <SDL.h>

namespace
{
class GamepadMenuTest : public RobotWorld
{
protected:
    // One mouse, as the game has at least one controller at start-up, and the pads.
    GamepadMenuTest() : RobotWorld(1)
    {
        testing::internal::CaptureStdout();
        content.LoadFont("ausprobe", SystemFont());
        testing::internal::GetCapturedStdout();
        input.AddSource(
            std::make_unique<GamepadBackend>(GamepadBackend::Settings{}, [this] { return now; }));
    }

    // Starts the game's input and the menu with whatever is plugged in now.
    void StartMenu()
    {
        testing::internal::CaptureStdout();
        input.Init();
        testing::internal::GetCapturedStdout();
        menu.Initialize(&manager, &window, &content, &input);
    }

    // One game frame of 10 ms, the pad read at its start as the game reads it.
    void Frame()
    {
        now += 10.0;
        menu.Update(10.0f);
    }

    // The record of the pad, once the input manager knows it.
    MouseState* Record()
    {
        for (int device = 0; device < input.GetMouseCount(); ++device)
        {
            if (input.GetMouse(device)->name == pad->Name())
            {
                return input.GetMouse(device);
            }
        }
        return nullptr;
    }

    Player* Robot()
    {
        for (Player* robot : menu.JoinedPlayers())
        {
            if (robot->mouse != nullptr && robot->mouse == Record())
            {
                return robot;
            }
        }
        return nullptr;
    }

    std::vector<Bullet*> Bullets()
    {
        std::vector<Bullet*> bullets;
        for (Entity* entity : menu.GetEntityManager()->GetEntities())
        {
            if (auto* bullet = dynamic_cast<Bullet*>(entity))
            {
                bullets.push_back(bullet);
            }
        }
        return bullets;
    }

    // Frames until the pad's robot takes that form (at most `frames`).
    bool FramesUntil(PlayerState wanted, int frames = 50)
    {
        for (int i = 0; i < frames && Robot() != nullptr && Robot()->core.playerState != wanted;
             ++i)
        {
            Frame();
        }
        return Robot() != nullptr && Robot()->core.playerState == wanted;
    }

    // A quick push of the right stick, and back to rest.
    void Flick(double x, double y)
    {
        pad->RightStick(x, y);
        Frame();
        pad->RightStick(0.0, 0.0);
        Frame();
    }

    double now = 0.0;
    std::unique_ptr<VirtualPad> pad;
    StartMeny menu;
};

TEST_F(GamepadMenuTest, APadJoinsRollsFoldsArmsFiresAndLeavesWhenUnplugged)
{
    pad = std::make_unique<VirtualPad>("Menu pad");
    ASSERT_TRUE(pad->Ready()) << SDL_GetError();
    StartMenu();
    ASSERT_NE(Record(), nullptr) << "the pad is one of the input manager's records";

    // Forwards and back do not join; sideways does.
    pad->LeftStick(0.0, -1.0);
    Frame();
    EXPECT_EQ(Robot(), nullptr);
    pad->LeftStick(1.0, 0.0);
    Frame();
    ASSERT_NE(Robot(), nullptr);
    EXPECT_EQ(Robot()->core.playerState, PlayerState::Ball);

    // Held sideways, the ball rolls that way.
    const sf::Vector2f start = Robot()->position;
    for (int frame = 0; frame < 40; ++frame)
    {
        Frame();
    }
    EXPECT_GT(Robot()->position.x - start.x, 20.0f);
    EXPECT_NEAR(Robot()->position.y, start.y, 1.0f);
    pad->LeftStick(0.0, 0.0);

    // A tap of the south button folds it into a turret; rolling the left stick turns it
    // without firing.
    pad->Press(SDL_CONTROLLER_BUTTON_A);
    Frame();
    pad->Release(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(FramesUntil(PlayerState::Tower));
    pad->LeftStick(-1.0, 0.0);
    for (int frame = 0; frame < 30; ++frame)
    {
        Frame();
    }
    pad->LeftStick(0.0, 0.0);
    Frame();
    EXPECT_EQ(Robot()->core.playerState, PlayerState::Tower) << "the left stick never arms";

    // The first flick arms, the second fires, upwards.
    Flick(0.0, -1.0);
    EXPECT_EQ(Robot()->core.playerState, PlayerState::TowerArmed);
    EXPECT_TRUE(Bullets().empty());
    Flick(0.0, -1.0);
    const std::vector<Bullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_LT(bullets[0]->velocity.y, 0.0f);
    EXPECT_NEAR(bullets[0]->velocity.x, 0.0f, 0.01f);

    MouseState* record = Record();
    pad->Unplug();
    Frame();
    EXPECT_FALSE(record->connected);
    EXPECT_TRUE(menu.JoinedPlayers().empty()) << "its robot left the menu";
}

TEST_F(GamepadMenuTest, APadPluggedInWhileTheMenuShowsJoinsAfterTheMice)
{
    StartMenu();
    // The next number: after the test's mouse (and any real pad of the machine).
    const int number = input.GetMouseCount();
    pad = std::make_unique<VirtualPad>("Late pad");
    testing::internal::CaptureStdout();
    Frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Connected: " + std::to_string(number) + ": Late pad\n");
    ASSERT_EQ(Record(), input.GetMouse(number));
    EXPECT_EQ(Robot(), nullptr) << "arriving is not joining";

    pad->LeftStick(-1.0, 0.0);
    Frame();
    ASSERT_NE(Robot(), nullptr);
    const float spawnX = Robot()->position.x;
    for (int frame = 0; frame < 40; ++frame)
    {
        Frame();
    }
    EXPECT_LT(Robot()->position.x, spawnX - 20.0f) << "it rolls left";
}
} // namespace
