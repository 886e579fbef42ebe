#include "gui/Overlay.h"

#include "Core/ContentImage.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>

namespace
{
// Each spot is copied with a pixel of the picture all round, as a filtered pixel at its edge
// reads that far; beyond the picture's edge that is the edge pixel, as the card repeats it.
constexpr int Rim = 1;

// Where each piece lies in the texture of spots: row after row of them, no wider than the
// picture.
std::vector<sf::Vector2i> PlacesFor(const std::vector<sf::IntRect>& pieces, int width,
                                    sf::Vector2i& size)
{
    std::vector<sf::Vector2i> places;
    sf::Vector2i at(0, 0);
    int rowHeight = 0;
    size = sf::Vector2i(0, 0);
    for (const sf::IntRect& piece : pieces)
    {
        const int w = piece.width + 2 * Rim;
        const int h = piece.height + 2 * Rim;
        if (at.x > 0 && at.x + w > width)
        {
            at = sf::Vector2i(0, at.y + rowHeight);
            rowHeight = 0;
        }
        places.push_back(at);
        rowHeight = std::max(rowHeight, h);
        size.x = std::max(size.x, at.x + w);
        size.y = std::max(size.y, at.y + rowHeight);
        at.x += w;
    }
    return places;
}

void CopyWithRim(const sf::Image& picture, const sf::IntRect& piece, sf::Vector2i place,
                 sf::Image& into)
{
    const int right = static_cast<int>(picture.getSize().x) - 1;
    const int bottom = static_cast<int>(picture.getSize().y) - 1;
    for (int y = -Rim; y < piece.height + Rim; ++y)
    {
        for (int x = -Rim; x < piece.width + Rim; ++x)
        {
            const int fromX = std::clamp(piece.left + x, 0, right);
            const int fromY = std::clamp(piece.top + y, 0, bottom);
            into.setPixel(
                static_cast<unsigned>(place.x + Rim + x), static_cast<unsigned>(place.y + Rim + y),
                picture.getPixel(static_cast<unsigned>(fromX), static_cast<unsigned>(fromY)));
        }
    }
}
} // namespace

void Overlay::SetPicture(const ContentImage& picture)
{
    pieces.clear();
    spots = sf::Texture();
    const std::vector<sf::IntRect> visible = picture.Visible().Pieces();
    if (visible.empty())
    {
        return;
    }
    const sf::Image colours = picture.Texture().copyToImage();
    sf::Vector2i size;
    const std::vector<sf::Vector2i> places =
        PlacesFor(visible, static_cast<int>(colours.getSize().x), size);
    sf::Image copied;
    copied.create(static_cast<unsigned>(size.x), static_cast<unsigned>(size.y),
                  sf::Color::Transparent);
    for (std::size_t n = 0; n < visible.size(); ++n)
    {
        CopyWithRim(colours, visible[n], places[n], copied);
    }
    if (!spots.loadFromImage(copied))
    {
        return;
    }
    spots.setSmooth(picture.Texture().isSmooth());
    for (std::size_t n = 0; n < visible.size(); ++n)
    {
        const sf::IntRect& piece = visible[n];
        const sf::Vector2i offset =
            places[n] + sf::Vector2i(Rim, Rim) - sf::Vector2i(piece.left, piece.top);
        const auto corner = [offset](int x, int y)
        {
            return sf::Vertex(
                sf::Vector2f(static_cast<float>(x), static_cast<float>(y)),
                sf::Vector2f(static_cast<float>(x + offset.x), static_cast<float>(y + offset.y)));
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
    if (!pieces.empty())
    {
        target.draw(pieces.data(), pieces.size(), sf::Triangles, sf::RenderStates(&spots));
    }
}
