// The overlay is drawn into real windows: this runs under a virtual X display.
#include "gui/Overlay.h"

#include "Core/ContentImage.h"
#include "support/WindowPixels.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
// A clear picture of the view's size with soft, colourful posts: some alone, two side by
// side, one at the picture's edge.
sf::Image Posts()
{
    sf::Image pixels;
    pixels.create(192, 108, sf::Color(250, 240, 230, 0));
    const sf::Vector2u corners[] = {{20, 20}, {70, 33}, {81, 33}, {150, 60}, {184, 97}};
    for (const sf::Vector2u corner : corners)
    {
        for (unsigned y = corner.y; y < corner.y + 11; ++y)
        {
            for (unsigned x = corner.x; x < std::min(corner.x + 9, 192u); ++x)
            {
                const auto alpha = static_cast<sf::Uint8>(30 + 20 * ((x + y) % 12));
                pixels.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x), 120, 220, alpha));
            }
        }
    }
    return pixels;
}

// A backdrop for the overlay to blend with.
void Paint(sf::RenderWindow& window)
{
    window.clear(sf::Color(40, 90, 140));
}

TEST(Overlay, ShowsTheSamePixelsAsTheWholePictureAtEveryWindowSize)
{
    ContentImage picture;
    ASSERT_TRUE(picture.LoadFromImage(Posts()));
    Overlay overlay;
    overlay.SetPicture(picture);
    const sf::Vector2u sizes[] = {{192, 108}, {128, 72}, {300, 170}};
    for (const sf::Vector2u size : sizes)
    {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        sf::RenderWindow window(sf::VideoMode(size.x, size.y), "Tinkerfell", sf::Style::None);
        window.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 192.0f, 108.0f)));
        Paint(window);
        window.draw(sf::Sprite(picture.Texture()));
        const sf::Image whole = Shown(window);
        Paint(window);
        overlay.Draw(window);
        const sf::Image pieces = Shown(window);
        EXPECT_TRUE(std::equal(whole.getPixelsPtr(), whole.getPixelsPtr() + size.x * size.y * 4,
                               pieces.getPixelsPtr()));
    }
}

TEST(Overlay, WithoutAPictureDrawsNothing)
{
    sf::RenderWindow window(sf::VideoMode(40, 30), "Tinkerfell", sf::Style::None);
    Paint(window);
    const sf::Image before = Shown(window);
    Overlay().Draw(window);
    EXPECT_TRUE(std::equal(before.getPixelsPtr(), before.getPixelsPtr() + 40 * 30 * 4,
                           Shown(window).getPixelsPtr()));
}
} // namespace
