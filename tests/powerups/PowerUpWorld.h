#pragma once

// Power-ups on the small robot arena: tiny token sheets, a square mask, the files of the
// three kinds and the spawner's settings, all written by the test. Token animations draw
// into a small canvas, so a test can see whether a token was drawn.
#include "gui/GuiManager.h"
#include "players/RobotWorld.h"
#include "powerups/EnergyPower.h"
#include "powerups/PowerUpSpawner.h"
#include "powerups/SpeedPower.h"
#include "powerups/TurretPower.h"
#include "world/EntityManager.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <string>
#include <vector>

template <typename Kind> std::unique_ptr<BasePowerUp> Loaded(Scene& scene, sf::Vector2f at)
{
    return Kind::Load(scene, at);
}

// A token made directly, without files: shown 5000 ms, without mask or animations.
template <typename Kind> std::unique_ptr<BasePowerUp> Made(float amount)
{
    return std::make_unique<Kind>(sf::Vector2f(32.0f, 32.0f), 0.0f, 0u, 0.0f, nullptr, nullptr,
                                  sf::Vector2f(), 5000.0f, amount);
}

// What tells the three kinds apart.
struct PowerUpKind
{
    const char* name;
    const char* amountKey;
    const char* animationPrefix;
    std::unique_ptr<BasePowerUp> (*load)(Scene&, sf::Vector2f);
    std::unique_ptr<BasePowerUp> (*make)(float amount);
    float& (*bonus)(Player&); // what the kind adds to
    const char* pickUp;       // the image, animation and sound of its taking
};

inline const PowerUpKind PowerUpKinds[] = {
    {"EnergyPower", "Amountofenergytoincrease", "powerup_strength_", &Loaded<EnergyPower>,
     &Made<EnergyPower>, [](Player& p) -> float& { return p.energy; }, "pickup_strength"},
    {"SpeedPower", "Amountofspeedtoincrease", "powerup_speed_", &Loaded<SpeedPower>,
     &Made<SpeedPower>, [](Player& p) -> float& { return p.core.speedFactor; }, "pickup_speed"},
    {"TurretPower", "Amountofturretdamage", "powerup_damage_", &Loaded<TurretPower>,
     &Made<TurretPower>, [](Player& p) -> float& { return p.core.turretBonus; }, "pickup_damage"},
};

// Something on the arena that is no robot.
class Crate : public Entity
{
public:
    explicit Crate(std::uint32_t startFlags) : Entity({32.0f, 32.0f}, startFlags, nullptr) {}
    void Draw(float) override {}
};

class PowerUpWorld : public RobotWorld
{
protected:
    PowerUpWorld()
    {
        canvas.create(64, 64);
        WriteTokenSheets();
        for (const PowerUpKind& kind : PowerUpKinds)
        {
            WriteDefinition(kind, 1.0f, 5000.0f);
        }
        testing::internal::CaptureStdout();
        content.LoadImage("tokens", "Content/tokens.png");
        content.LoadImage("other_tokens", "Content/other_tokens.png");
        content.LoadImage("token_mask", "Content/token_mask.png");
        testing::internal::GetCapturedStdout();
        content.LoadAnimations(&canvas);
    }

    // The file of a kind: its token shown `visibleTime` ms with the square mask centred on
    // its position, giving `amount`, looking as Config/PowerUp/Tokens.ini says.
    void WriteDefinition(const PowerUpKind& kind, float amount, float visibleTime)
    {
        WriteDefinition(kind, "Rotation = 0\nLayer = 0\nCollisionMapIMG = token_mask\n"
                              "PivotX = 8\nPivotY = 8\nPowerUpVisibleTimer = " +
                                  std::to_string(visibleTime) + "\n" + kind.amountKey + " = " +
                                  std::to_string(amount) + "\nPowerUpEffectTime = 10000\n" +
                                  "AnimationNamespacesFile = Config/PowerUp/Tokens.ini\n");
    }

    void WriteDefinition(const PowerUpKind& kind, const std::string& values)
    {
        folder.Write(std::string("Config/PowerUp/") + kind.name + ".ini",
                     std::string("[") + kind.name + "]\n" + values);
    }

    // The spawner's settings: `count` spawn points claimed, those of `points` written.
    void WriteSettings(int count, float startTimer, const std::vector<sf::Vector2f>& points)
    {
        std::string settings = "[Settings]\nTotalSpawnPoints = " + std::to_string(count) +
                               "\nStartTimer = " + std::to_string(startTimer) + "\n";
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            settings += "[SpawnPoint" + std::to_string(i + 1) +
                        "]\nPositionX = " + std::to_string(points[i].x) +
                        "\nPositionY = " + std::to_string(points[i].y) + "\n";
        }
        folder.Write("Config/PowerUp/PowerUpSetting.ini", settings);
    }

    // Whether drawing the token now leaves its colour on the canvas.
    bool Drawn(BasePowerUp& token)
    {
        canvas.clear(sf::Color::White);
        token.Draw(10.0f);
        canvas.display();
        const sf::Image picture = canvas.getTexture().copyToImage();
        return picture.getPixel(static_cast<unsigned>(token.position.x),
                                static_cast<unsigned>(token.position.y)) == TokenColour;
    }

    // Gives every kind its pick-up: a two-frame flash in a sheet of its own and a sound long
    // enough to be still playing whenever the test looks.
    void LoadPickUps()
    {
        testing::internal::CaptureStdout();
        for (const PowerUpKind& kind : PowerUpKinds)
        {
            const std::string name = kind.pickUp;
            folder.Write("Content/Animations/" + name + ".xml",
                         "<S><Animations>" + Animation(name, false) + "</Animations></S>");
            WritePng(folder.path / ("Content/" + name + ".png"), 16, 8, TokenColour);
            WriteWav(folder.path / ("Content/" + name + ".wav"), 44100 * 20);
            content.LoadImage(name, "Content/" + name + ".png");
            content.LoadSound(name, "Content/" + name + ".wav");
        }
        testing::internal::GetCapturedStdout();
        content.LoadAnimations(&canvas);
    }

    EntityManager& Entities() { return *arena.GetEntityManager(); }
    GuiManager& Gui() { return *arena.GetGuiManager(); }

    static inline const sf::Color TokenColour{0, 0, 255};
    sf::RenderTexture canvas;

private:
    static std::string Animation(const std::string& id, bool loop = true)
    {
        return "<Animation Id=\"" + id +
               "\" PosInSpriteSheetX=\"0\" PosInSpriteSheetY=\"0\" Columns=\"2\" Frames=\"2\" "
               "FrameWidth=\"8\" FrameHeight=\"8\" xPivot=\"4\" yPivot=\"4\" Delay=\"10\" "
               "Loop=\"" +
               std::string(loop ? "1" : "0") + "\"/>";
    }

    void WriteTokenSheets()
    {
        folder.Write("Content/Animations/tokens.xml",
                     "<S><Animations>" + Animation("powerup_strength_SSW") +
                         Animation("powerup_speed_SSW") + Animation("powerup_damage_SSW") +
                         "</Animations></S>");
        // A second sheet offering one of the same Ids, for the precedence of sheets.
        folder.Write("Content/Animations/other_tokens.xml",
                     "<S><Animations>" + Animation("powerup_strength_SSW") + "</Animations></S>");
        folder.Write("Config/PowerUp/Tokens.ini", "[Tokens]\nlook = tokens\n");
        WritePng(folder.path / "Content/tokens.png", 16, 8, TokenColour);
        WritePng(folder.path / "Content/other_tokens.png", 16, 8, TokenColour);
        WritePng(folder.path / "Content/token_mask.png", 16, 16, sf::Color::Black);
    }
};
