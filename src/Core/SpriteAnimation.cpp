#include "Core/SpriteAnimation.h"

#include "Core/ContentImage.h"
#include "Core/SpriteBatch.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <climits>

namespace
{
// first + index * size, kept within the range of the rectangle's coordinates.
int SheetCoordinate(int first, int index, int size)
{
    const long long coordinate = first + static_cast<long long>(index) * size;
    return static_cast<int>(std::clamp<long long>(coordinate, INT_MIN, INT_MAX));
}

// A frame's visible part is looked up when the frame is first drawn: an animation may have
// many thousands of frames, most never shown.
const sf::IntRect NotLookedUp(0, 0, -1, -1);

// Whether `inner` has pixels and all of them lie in `outer`.
bool Holds(const sf::IntRect& outer, const sf::IntRect& inner)
{
    const auto end = [](int start, int size) { return static_cast<long long>(start) + size; };
    return inner.width > 0 && inner.height > 0 && inner.left >= outer.left &&
           inner.top >= outer.top && end(inner.left, inner.width) <= end(outer.left, outer.width) &&
           end(inner.top, inner.height) <= end(outer.top, outer.height);
}

sf::IntRect SheetArea(const ContentImage& sheet)
{
    const sf::Vector2u size = sheet.Texture().getSize();
    return {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
}
} // namespace

SpriteAnimation::SpriteAnimation(std::string animationId) : id(std::move(animationId)) {}

SpriteAnimation::SpriteAnimation(const AnimationDefinition& definition,
                                 const ContentImage* sheetImage, sf::RenderTarget* target)
    : delay(definition.delay), loop(definition.loop), id(definition.id),
      frameCount(definition.frames), pivot(definition.pivot), sheet(sheetImage), window(target)
{
    if (sheet == nullptr)
    {
        return;
    }
    // Cutting frames needs only the sheet's size: its texture is made when it is first
    // drawn, so a sheet read for its frames alone needs no graphics card.
    sprite = std::make_unique<sf::Sprite>();
    const sf::Vector2u size = sheet->Size();
    sprite->setTextureRect({0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
    if (sheet->HasTexture())
    {
        AttachSheet();
    }
    sprite->setPosition(50.0f, 50.0f);
    sprite->setOrigin(pivot);

    int column = 0;
    int row = 0;
    frameRects.reserve(static_cast<std::size_t>(std::max(frameCount, 0)));
    for (int frame = 0; frame < frameCount; ++frame)
    {
        if (column == definition.columns)
        {
            column = 0;
            ++row;
        }
        frameRects.emplace_back(SheetCoordinate(definition.firstX, column, definition.frameWidth),
                                SheetCoordinate(definition.firstY, row, definition.frameHeight),
                                definition.frameWidth, definition.frameHeight);
        visibleRects.push_back(NotLookedUp);
        ++column;
    }
    ShowCurrentFrame();
}

SpriteAnimation::SpriteAnimation(const SpriteAnimation& other)
    : delay(other.delay), loop(other.loop), direction(other.direction), id(other.id),
      frameCount(other.frameCount), pivot(other.pivot), sheet(other.sheet),
      frameRects(other.frameRects), visibleRects(other.visibleRects), window(other.window)
{
    if (other.sprite)
    {
        // The copy gets a sprite of its own, so moving one animation leaves the other in place;
        // the sheet and the target stay shared.
        sprite = std::make_unique<sf::Sprite>(*other.sprite);
        sprite->setOrigin(pivot);
    }
}

void SpriteAnimation::UpdateAt(sf::Vector2f point, float elapsed)
{
    if (sprite)
    {
        sprite->setPosition(point);
    }
    Update(elapsed);
}

void SpriteAnimation::Update(float elapsed)
{
    if (direction == 0 || !sprite)
    {
        return;
    }
    accumulatedTime += elapsed;
    // Time beyond the delay is carried over: with a delay of 100, an elapsed 130 steps one frame
    // and leaves 30, while 350 leaves 250 for later calls to work off. Exactly 100 does not step
    // yet.
    if (!(accumulatedTime > delay))
    {
        return;
    }
    accumulatedTime -= delay;
    if (direction > 0)
    {
        ++currentFrame;
        // Without looping the last frame stays on show, and finished is set only by the step past
        // it: of 3 frames, index 2 becomes 3, then 2 again.
        if (currentFrame > frameCount - 1)
        {
            currentFrame = loop ? 0 : frameCount - 1;
            finished = finished || !loop;
        }
    }
    else
    {
        --currentFrame;
        if (currentFrame < 0)
        {
            currentFrame = loop ? static_cast<int>(frameRects.size()) - 1 : 0;
            finished = finished || !loop;
        }
    }
    ShowCurrentFrame();
}

void SpriteAnimation::Restart()
{
    if (direction == 0)
    {
        return;
    }
    currentFrame = direction > 0 ? 0 : static_cast<int>(frameRects.size()) - 1;
    ShowCurrentFrame();
    finished = false;
}

void SpriteAnimation::Draw()
{
    sf::Sprite shown;
    if (!sprite || !window || !ShownPart(shown))
    {
        return;
    }
    if (SpriteBatch* batch = SpriteBatch::OpenFor(window))
    {
        batch->Add(shown);
    }
    else
    {
        window->draw(shown);
    }
}

void SpriteAnimation::DrawOn(sf::RenderTarget& target)
{
    sf::Sprite shown;
    // This bypasses an open batch; if one is collecting for this target, the caller has to flush
    // it first to keep the drawing order.
    if (sprite && ShownPart(shown))
    {
        target.draw(shown);
    }
}

void SpriteAnimation::AttachSheet()
{
    // Only the texture changes: the library would take a cut of no pixels for a sprite
    // that shows nothing yet and show the whole texture instead.
    const sf::IntRect cut = sprite->getTextureRect();
    sprite->setTexture(sheet->Texture());
    sprite->setTextureRect(cut);
}

bool SpriteAnimation::ShownPart(sf::Sprite& shown)
{
    AttachSheet();
    shown = *sprite;
    const sf::IntRect cut = sprite->getTextureRect();
    // A mirrored cut, one beyond the frame or one reaching past the sheet's edge (whose
    // pixels repeat outwards) is drawn whole.
    if (currentFrame < 0 || currentFrame >= static_cast<int>(visibleRects.size()) ||
        !Holds(frameRects[static_cast<std::size_t>(currentFrame)], cut) ||
        !Holds(SheetArea(*sheet), cut))
    {
        return true;
    }
    sf::IntRect& visible = visibleRects[static_cast<std::size_t>(currentFrame)];
    if (visible == NotLookedUp)
    {
        visible = sheet->Visible().Within(frameRects[static_cast<std::size_t>(currentFrame)]);
    }
    sf::IntRect part;
    if (!visible.intersects(cut, part))
    {
        return false;
    }
    shown.setTextureRect(part);
    shown.setOrigin(sprite->getOrigin() - sf::Vector2f(static_cast<float>(part.left - cut.left),
                                                       static_cast<float>(part.top - cut.top)));
    return true;
}

void SpriteAnimation::ShowCurrentFrame()
{
    if (sprite && currentFrame >= 0 && currentFrame < static_cast<int>(frameRects.size()))
    {
        sprite->setTextureRect(frameRects[static_cast<std::size_t>(currentFrame)]);
    }
}

CollisionMask SpriteAnimation::GetCurrentFrameMask() const
{
    if (!sheet || currentFrame < 0 || currentFrame >= static_cast<int>(frameRects.size()))
    {
        return CollisionMask();
    }
    // The frame's own rectangle is used, so a texture rectangle changed through GetSprite does not
    // alter the mask.
    return sheet->Mask().Cut(frameRects[static_cast<std::size_t>(currentFrame)]);
}
