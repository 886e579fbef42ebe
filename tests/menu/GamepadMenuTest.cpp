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
    GamepadMenuTest() : RobotWorld(0)
    {
        testing::internal::CaptureStdout();
        content.LoadFont("ausprobe", SystemFont());
        pads.Init();
        testing::internal::GetCapturedStdout();
        for (int device = 0; device < pads.GetMouseCount(); ++device)
        {
            if (pads.GetMouse(device)->name == pad.Name())
            {
                record = pads.GetMouse(device);
            }
        }
        menu.Initialize(&manager, &window, &content, &pads);
    }

    // One game frame of 10 ms, the pad read at its start as the game reads it.
    void Frame()
    {
        now += 10.0;
        menu.Update(10.0f);
    }

    Player* Robot()
    {
        for (Player* robot : menu.JoinedPlayers())
        {
            if (robot->mouse == record)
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
        pad.RightStick(x, y);
        Frame();
        pad.RightStick(0.0, 0.0);
        Frame();
    }

    VirtualPad pad{"Menu pad"};
    double now = 0.0;
    InputManager pads{
        std::make_unique<GamepadBackend>(GamepadBackend::Settings{}, [this] { return now; })};
    MouseState* record = nullptr;
    StartMeny menu;
};

TEST_F(GamepadMenuTest, APadJoinsRollsFoldsArmsFiresAndLeavesWhenUnplugged)
{
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    ASSERT_NE(record, nullptr) << "the pad is one of the input manager's records";

    // Forwards and back do not join; sideways does.
    pad.LeftStick(0.0, -1.0);
    Frame();
    EXPECT_EQ(Robot(), nullptr);
    pad.LeftStick(1.0, 0.0);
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
    pad.LeftStick(0.0, 0.0);

    // A tap of the south button folds it into a turret; rolling the left stick turns it
    // without firing.
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    Frame();
    pad.Release(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(FramesUntil(PlayerState::Tower));
    pad.LeftStick(-1.0, 0.0);
    for (int frame = 0; frame < 30; ++frame)
    {
        Frame();
    }
    pad.LeftStick(0.0, 0.0);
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

    pad.Unplug();
    Frame();
    EXPECT_EQ(Robot(), nullptr);
    EXPECT_FALSE(record->connected);
}
} // namespace
