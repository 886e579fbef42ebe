#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <functional>
#include <memory>
#include <string>

class ContentManager;
namespace sf
{
class RenderTarget;
class RenderWindow;
class Texture;
} // namespace sf

// The picture behind everything, filling the window's view on black. Filtered down to the
// window's pixels on every frame it is the costliest thing the game draws (the software
// rasteriser samples and blends every pixel), so it is scaled once into a picture of the
// window's size, again whenever the window or its view changes, and copied as it is.
// What lies on the picture and never changes (the arena's floor markings) is painted into
// that copy too, once, instead of being blended again on every frame. Without a picture the
// floor lies on black. The picture itself is needed only while that copy is made: it leaves
// the graphics card then, and comes back from its file for the next copy.
class Backdrop
{
public:
    // Paints what lies on the picture, through the view, into the given target.
    using Floor = std::function<void(sf::RenderTarget&)>;

    // The picture under `alias` in the content (not owned), drawn with its top left corner at
    // the view's origin.
    void SetPicture(ContentManager& content, std::string alias);
    // What is painted on the picture, in the view's units; none by default.
    void SetFloor(Floor paint);
    // Clears the window and covers it with the picture and the floor as the window's view
    // shows them.
    void Draw(sf::RenderWindow& window);
    // Makes the copy of the window's size now rather than at the first Draw, so that the
    // picture is off the card again before whatever comes next goes onto it.
    void Prepare(const sf::RenderWindow& window);
    // Lets go of the picture and frees the copy scaled to the window: until the next
    // SetPicture, Draw only clears.
    void Release();

private:
    // Black, the picture (if any) blended over it, and the floor.
    void Paint(sf::RenderTarget& target) const;
    bool ScaledFor(const sf::RenderWindow& window) const;
    bool Rescale(const sf::RenderWindow& window);

    ContentManager* content = nullptr; // none: no picture
    std::string alias;
    Floor floor;
    std::unique_ptr<sf::RenderTexture> scaled; // made when first needed
    bool scaledValid = false;
    sf::Vector2u scaledSize;
    sf::View scaledView;
};
