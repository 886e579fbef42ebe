#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <vector>

namespace sf
{
class RenderTarget;
} // namespace sf

// A QR code as a camera reads it off the screen: its dark modules on a light square that
// leaves the quiet zone of four modules all round, which readers need to find the code.
class QrGrid
{
public:
    static constexpr int QuietZone = 4; // modules of light on each side
    static const sf::Color Dark;
    static const sf::Color Light;

    // `dark`: the modules row by row, `size` × `size` of them; an empty grid draws nothing.
    QrGrid(int size, const std::vector<bool>& dark);

    int Size() const { return size; }
    // The side of the whole square in modules, the quiet zone included.
    int Span() const { return size > 0 ? size + 2 * QuietZone : 0; }
    bool DarkAt(int column, int row) const;

    // Draws the square as large as it fits in `room` (view units), centred in it. Every module
    // is the same whole number of the target's pixels wide, so that its edges stay sharp
    // whatever the window's size; returns where the square went.
    sf::FloatRect Draw(sf::RenderTarget& target, const sf::FloatRect& room) const;

private:
    int size;
    std::vector<bool> modules;
    // One pixel a module, quiet zone included, drawn enlarged without smoothing: one quad for
    // the whole code. It goes onto the graphics card at the first Draw, so that a grid is made
    // without a display.
    sf::Image picture;
    mutable std::unique_ptr<sf::Texture> texture;
};
