/*
 * Turns the visible pieces of a picture into one list of triangles when the picture is set, so
 * that each draw is a single call over that list. The texture is only pointed to, so the picture
 * must outlive its use here.
 */
#include "gui/Overlay.h"

#include "Core/ContentImage.h"

#include <SFML/Graphics/RenderTarget.hpp>

void Overlay::SetPicture(const ContentImage& picture)
{
    texture = &picture.Texture();
    pieces.clear();
    for (const sf::IntRect& piece : picture.Visible().Pieces())
    {
        const auto corner = [](int x, int y)
        {
            const sf::Vector2f at(static_cast<float>(x), static_cast<float>(y));
            // Position and texture coordinate are the same point, so each spot lands where it lies
            // in the picture.
            return sf::Vertex(at, at);
        };
        const int right = piece.left + piece.width;
        const int bottom = piece.top + piece.height;
        const sf::Vertex topLeft = corner(piece.left, piece.top);
        const sf::Vertex bottomLeft = corner(piece.left, bottom);
        const sf::Vertex topRight = corner(right, piece.top);
        const sf::Vertex bottomRight = corner(right, bottom);
        pieces.insert(pieces.end(),
                      {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
    }
}

void Overlay::Draw(sf::RenderTarget& target) const
{
    // Without a picture, or with one that has no visible pieces, nothing is drawn.
    if (texture && !pieces.empty())
    {
        target.draw(pieces.data(), pieces.size(), sf::Triangles, sf::RenderStates(texture));
    }
}
