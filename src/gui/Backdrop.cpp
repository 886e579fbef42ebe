/*
 * Paints the picture and floor into an off-screen copy the size of the window, then puts that copy
 * on screen each frame. The setters only mark the copy stale; Draw or Prepare remakes it when it
 * is stale or the window's size or view differs from the one it was made for.
 */
#include "gui/Backdrop.h"

#include "Core/ContentManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

namespace
{
// Exact float comparison works here because the remembered view is a plain copy of the window's.
bool SameView(const sf::View& a, const sf::View& b)
{
    return a.getCenter() == b.getCenter() && a.getSize() == b.getSize() &&
           a.getRotation() == b.getRotation() && a.getViewport() == b.getViewport();
}
} // namespace

void Backdrop::SetPicture(ContentManager& pictures, std::string pictureAlias)
{
    content = &pictures;
    alias = std::move(pictureAlias);
    scaledValid = false;
}

void Backdrop::SetFloor(Floor paint)
{
    floor = std::move(paint);
    scaledValid = false;
}

void Backdrop::Paint(sf::RenderTarget& target) const
{
    target.clear(sf::Color::Black);
    if (const ContentImage* picture = content ? content->GetImage(alias) : nullptr)
    {
        target.draw(sf::Sprite(picture->Texture()));
    }
    if (floor)
    {
        floor(target);
    }
}

void Backdrop::Draw(sf::RenderWindow& window)
{
    if (!content && !floor)
    {
        window.clear(sf::Color::Black);
        return;
    }
    if (!ScaledFor(window) && !Rescale(window))
    {
        // Without a picture of the window's size the window is painted the slow way.
        Paint(window);
        return;
    }
    // Pixel for pixel: no filtering, and no blending as the copy covers every pixel.
    const sf::View gameView = window.getView();
    // One view unit per pixel: an 800 by 600 copy gets a view of 800 by 600.
    window.setView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(scaledSize.x),
                                          static_cast<float>(scaledSize.y))));
    window.draw(sf::Sprite(scaled->getTexture()), sf::BlendNone);
    // Without this, later drawing would use pixel units and ScaledFor would see a changed view.
    window.setView(gameView);
}

void Backdrop::Prepare(const sf::RenderWindow& window)
{
    if ((content || floor) && !ScaledFor(window))
    {
        Rescale(window);
    }
}

void Backdrop::Release()
{
    content = nullptr;
    alias.clear();
    scaled.reset();
    scaledValid = false;
}

bool Backdrop::ScaledFor(const sf::RenderWindow& window) const
{
    return scaledValid && window.getSize() == scaledSize && SameView(window.getView(), scaledView);
}

bool Backdrop::Rescale(const sf::RenderWindow& window)
{
    // Cleared first, so a failed create leaves no copy marked usable.
    scaledValid = false;
    const sf::Vector2u size = window.getSize();
    if (!scaled)
    {
        scaled = std::make_unique<sf::RenderTexture>();
    }
    if (size.x == 0 || size.y == 0 || !scaled->create(size.x, size.y))
    {
        return false;
    }
    scaled->setView(window.getView());
    Paint(*scaled);
    // Finishes the render texture; its contents must not be read before this.
    scaled->display();
    if (content)
    {
        content->ReleaseTexture(alias);
    }
    scaledSize = size;
    scaledView = window.getView();
    scaledValid = true;
    return true;
}
