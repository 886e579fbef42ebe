#pragma once

#include "Core/IniFile.h"
#include "gui/GuiElement.h"
#include "gui/PlayerMark.h"

#include <SFML/Graphics/Text.hpp>
#include <memory>
#include <string>

class ContentManager;
class SpriteAnimation;
namespace sf
{
class RenderTarget;
}

// What a bar shows: a robot's energy out of its maximum. Without a robot, none of ten.
struct EnergyReading
{
    float energy = 0.0f;
    int maxEnergy = 10;
    bool bot = false; // a computer player steers the robot
};

// A player's energy as a bar at a fixed place on the screen: background, the bar cut to
// the energy's share of the maximum, the frame over it, and an effect over everything.
class HealthBar : public GuiElement
{
public:
    struct Parts
    {
        std::unique_ptr<SpriteAnimation> frame, bar, effect, background; // each may be none
    };

    HealthBar(sf::Vector2f position, Parts parts, sf::Vector2f barOffset,
              sf::Vector2f effectOffset);
    ~HealthBar() override;
    void Update(float frameTime) override;
    void Draw(float frameTime) override;

    // Where the bar reads the energy it shows: the robot writes it, and a match copy of
    // a robot gives the bar its own. Shared, so that neither outlives the other's reading.
    void ShowReading(std::shared_ptr<const EnergyReading> shown) { reading = std::move(shown); }
    const std::shared_ptr<const EnergyReading>& GetReading() const { return reading; }
    // Names the bar's player by its mark and name, drawn into `target` (not owned) in `font`
    // (not owned, may be none), on the side of the frame that faces the arena's middle.
    void ShowPlayer(int playerNumber, const std::string& name, const sf::Font* font,
                    sf::RenderTarget* target);
    // The name and, above full energy, the weight beyond it ("Green +12"); empty before
    // ShowPlayer.
    std::string LabelWords() const;
    const PlayerMark* GetMark() const { return mark.get(); }

    int fullWidth = 0; // the bar frame's width in pixels when the bar was made
    bool shrinkLeft = false;
    // The most pixels an overfull bar is drawn, from its kept end, so that it stops short of
    // its neighbours on the screen; 0 sets no limit of its own.
    int longestBar = 0;
    sf::Vector2f barOffset;
    sf::Vector2f effectOffset;

    SpriteAnimation* GetBar() const { return parts.bar.get(); }
    SpriteAnimation* GetFrame() const { return parts.frame.get(); }
    SpriteAnimation* GetEffect() const { return parts.effect.get(); }
    SpriteAnimation* GetBackground() const { return parts.background.get(); }

private:
    // The bar's share of its full width for the robot's energy, in pixels.
    double EnergyWidth() const;
    void CutBarToEnergy();
    void DrawLabel();

    std::unique_ptr<PlayerMark> mark; // none before ShowPlayer
    std::string name;
    sf::Text label;
    sf::RenderTarget* target = nullptr; // where the label is drawn; not owned

    std::shared_ptr<const EnergyReading> reading; // none: the bar shows none of ten
    Parts parts;
};

// Reads a health-bar file (section [HealthBar]) and makes the bar, with animations drawn
// into `window`. A missing file gives an empty bar at (0, 0). Besides the
// places, parts and "ShrinkLeft", the file may give "LongestBar" (see `longestBar`).
std::unique_ptr<HealthBar> LoadHealthBar(const std::string& path, ContentManager& content,
                                         sf::RenderTarget* window);
// The same from a health-bar file already read.
std::unique_ptr<HealthBar> LoadHealthBar(IniFile file, ContentManager& content,
                                         sf::RenderTarget* window);
