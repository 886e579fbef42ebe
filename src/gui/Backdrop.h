#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>

namespace sf
{
class RenderWindow;
class Texture;
} // namespace sf

// The picture behind everything, filling the window's view on black. Filtered down to the
// window's pixels on every frame it is the costliest thing the game draws (the software
// rasteriser samples and blends every pixel), so it is scaled once into a picture of the
// window's size, again whenever the window or its view changes, and copied as it is.
class Backdrop
{
public:
    // The picture (not owned) drawn with its top left corner at the view's origin.
    void SetPicture(const sf::Texture& texture);
    // Clears the window and covers it with the picture as the window's view shows it.
    void Draw(sf::RenderWindow& window);

private:
    bool ScaledFor(const sf::RenderWindow& window) const;
    bool Rescale(const sf::RenderWindow& window);

    const sf::Texture* picture = nullptr;
    sf::RenderTexture scaled;
    bool scaledValid = false;
    sf::Vector2u scaledSize;
    sf::View scaledView;
};
