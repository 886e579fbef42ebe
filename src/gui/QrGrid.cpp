/*
 * Turns a list of QR modules into a small image once, in the constructor, and scales that image up
 * at every draw. The image holds one pixel per module with the light border already in it, so
 * drawing needs a single sprite. Draw works out a whole number of target pixels per module from
 * the current view, and makes the texture on its first call. A size of 0 marks an empty grid,
 * which the methods check before touching the modules or the image.
 */
#include "gui/QrGrid.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cmath>

const sf::Color QrGrid::Dark(0, 0, 0);
const sf::Color QrGrid::Light(255, 255, 255);

// A count that does not equal modulesAcross squared gives the empty grid, so DarkAt can index
// without a further check. The second initialiser reads size, which therefore has to be declared
// before modules.
QrGrid::QrGrid(int modulesAcross, const std::vector<bool>& dark)
    : size(modulesAcross > 0 && dark.size() == static_cast<std::size_t>(modulesAcross) *
                                                   static_cast<std::size_t>(modulesAcross)
               ? modulesAcross
               : 0),
      modules(size > 0 ? dark : std::vector<bool>())
{
    if (size == 0)
    {
        return;
    }
    const auto span = static_cast<unsigned>(Span());
    picture.create(span, span, Light);
    for (int row = 0; row < size; ++row)
    {
        for (int column = 0; column < size; ++column)
        {
            if (DarkAt(column, row))
            {
                picture.setPixel(static_cast<unsigned>(column + QuietZone),
                                 static_cast<unsigned>(row + QuietZone), Dark);
            }
        }
    }
}

bool QrGrid::DarkAt(int column, int row) const
{
    if (column < 0 || row < 0 || column >= size || row >= size)
    {
        return false;
    }
    return modules[static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(column)];
}

sf::FloatRect QrGrid::Draw(sf::RenderTarget& target, const sf::FloatRect& room) const
{
    if (size == 0)
    {
        return {};
    }
    const sf::View& view = target.getView();
    // The viewport's width in pixels over the view's width in units; the sizing below is done in
    // pixels and turned back into units for the sprite.
    const float pixelsPerUnit =
        static_cast<float>(target.getViewport(view).width) / view.getSize().x;
    const float span = static_cast<float>(Span());
    // Whole pixels a module, one at the least: a code squeezed smaller is unreadable anyway.
    const float roomPixels = std::min(room.width, room.height) * pixelsPerUnit;
    // A code of 21 modules spans 29. In a room of 300 units at half a pixel per unit there are 150
    // pixels, so a module gets floor(5.17) = 5 pixels, which is 10 units, and the side is 290
    // units.
    const float modulePixels = std::max(1.0f, std::floor(roomPixels / span));
    const float module = modulePixels / pixelsPerUnit;
    const float side = module * span;
    const sf::Vector2f centred(room.left + (room.width - side) * 0.5f,
                               room.top + (room.height - side) * 0.5f);
    // The corner on a pixel's corner, so that every module covers whole pixels.
    const sf::Vector2f corner = target.mapPixelToCoords(target.mapCoordsToPixel(centred));
    if (!texture)
    {
        texture = std::make_unique<sf::Texture>();
        texture->loadFromImage(picture);
        texture->setSmooth(false);
    }
    sf::Sprite code(*texture);
    code.setPosition(corner);
    code.setScale(module, module);
    target.draw(code);
    return {corner, {side, side}};
}
