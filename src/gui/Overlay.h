#pragma once

#include <SFML/Graphics/Vertex.hpp>
#include <vector>

class ContentImage;
namespace sf
{
class RenderTarget;
class Texture;
} // namespace sf

// A picture laid over the whole view that is clear but for a few spots (the posts round the
// menu's yard), drawn as those spots alone. The software renderer pays for every pixel a
// picture covers, clear or not: the whole picture would cost as much as the backdrop under it.
// What the window shows is the same to the pixel.
class Overlay
{
public:
    // The picture (not owned), drawn with its top left corner at the view's origin.
    void SetPicture(const ContentImage& picture);
    void Draw(sf::RenderTarget& target) const;

private:
    const sf::Texture* texture = nullptr;
    std::vector<sf::Vertex> pieces; // two triangles each
};
