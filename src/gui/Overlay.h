#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <vector>

class ContentImage;
namespace sf
{
class RenderTarget;
} // namespace sf

// A picture laid over the whole view that is clear but for a few spots (the posts round the
// menu's yard), drawn as those spots alone. The software renderer pays for every pixel a
// picture covers, clear or not: the whole picture would cost as much as the backdrop under it.
// The spots are copied side by side into a texture of their own, a fraction of the whole
// picture's, which need not stay on the graphics card. What the window shows is the same to
// the pixel.
class Overlay
{
public:
    // Copies the spots of the picture; the picture is not needed afterwards.
    void SetPicture(const ContentImage& picture);
    void Draw(sf::RenderTarget& target) const;

private:
    sf::Texture spots;
    std::vector<sf::Vertex> pieces; // two triangles each
};
