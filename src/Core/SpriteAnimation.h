#pragma once

#include "Core/AnimationFile.h"
#include "Core/CollisionMask.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <memory>
#include <string>
#include <vector>

class ContentImage;
namespace sf
{
class RenderTarget;
}

// A run of equally sized frames cut from one sprite sheet, shown one after another
// at a fixed delay: forwards or backwards, once or looping.
class SpriteAnimation
{
public:
    // An empty animation: no frames and no sprite; it updates and draws nothing.
    SpriteAnimation() = default;
    explicit SpriteAnimation(std::string id);
    // An animation cut from `sheet` (which may be none: then it has no sprite and no
    // frames), drawn into `window`.
    SpriteAnimation(const AnimationDefinition& definition, const ContentImage* sheet,
                    sf::RenderTarget* window);
    // A fresh copy: same frames, sheet and drawing properties, started at frame 0.
    SpriteAnimation(const SpriteAnimation& other);
    SpriteAnimation& operator=(const SpriteAnimation&) = delete;

    // Advances by the elapsed milliseconds: at most one frame per call.
    void Update(float elapsed);
    // Puts the sprite at `point`, then advances: the one order in which everything that
    // moves shows itself, so a frame never draws a part of it where it stood before.
    void UpdateAt(sf::Vector2f point, float elapsed);
    // Back to the first frame of the current direction.
    void Restart();
    void Draw();
    // Draws the current frame into `target` straight away, in the target's view.
    void DrawOn(sf::RenderTarget& target);
    // The collision mask of the frame shown, solid to neither side where the frame
    // leaves the sheet; empty without a sheet or frames.
    CollisionMask GetCurrentFrameMask() const;

    // +1 plays forwards, -1 backwards, 0 freezes the animation.
    void SetDirection(int newDirection) { direction = newDirection; }
    int GetDirection() const { return direction; }
    bool IsFinished() const { return finished; }
    int GetCurrentFrame() const { return currentFrame; }
    int GetFrameCount() const { return frameCount; }
    const std::vector<sf::IntRect>& GetFrameRects() const { return frameRects; }
    const std::string& GetId() const { return id; }
    const std::string& GetImageAlias() const { return imageAlias; }
    void SetImageAlias(const std::string& alias) { imageAlias = alias; }
    float GetDelay() const { return delay; }
    void SetDelay(float milliseconds) { delay = milliseconds; }
    bool IsLooping() const { return loop; }
    void SetLoop(bool looping) { loop = looping; }
    sf::Vector2f GetPivot() const { return pivot; }
    const ContentImage* GetSheet() const { return sheet; }
    // The sprite that shows the current frame; none when the sheet is missing.
    sf::Sprite* GetSprite() { return sprite.get(); }
    const sf::Sprite* GetSprite() const { return sprite.get(); }

private:
    void ShowCurrentFrame();
    // Points the sprite at the sheet's texture, putting it on the graphics card if needed.
    void AttachSheet();
    // The sprite as drawn: cut to the part of its picture that can show, placed so that
    // every pixel it covers comes out as the whole sprite's would.
    bool ShownPart(sf::Sprite& shown);

    float delay = 0.0f;
    bool loop = false;
    int direction = 1;
    std::string id;
    std::string imageAlias;
    bool finished = false;
    int frameCount = 0;
    int currentFrame = 0;
    float accumulatedTime = 0.0f;
    sf::Vector2f pivot;
    std::unique_ptr<sf::Sprite> sprite;
    const ContentImage* sheet = nullptr;
    std::vector<sf::IntRect> frameRects;
    std::vector<sf::IntRect> visibleRects; // of each frame drawn, from the sheet's visible area
    sf::RenderTarget* window = nullptr;
};
