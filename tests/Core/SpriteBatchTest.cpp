// Batches draw into real windows: this runs under a virtual X display.
#include "Core/SpriteBatch.h"

#include "gui/GuiText.h"
#include "support/ContentFixtures.h"
#include "support/WindowPixels.h"
#include "world/CollisionMap.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// A see-through, colourful picture, so that every blended and filtered pixel tells.
sf::Texture Picture(sf::Uint8 tint)
{
    // The colours stay within a byte: x reaches 23 * 10 = 230 and y 15 * 15 = 225. Every pixel is
    // partly see-through, so two sprites drawn in the wrong order give a different colour where
    // they overlap.
    sf::Image image;
    image.create(24, 16);
    for (unsigned y = 0; y < 16; ++y)
    {
        for (unsigned x = 0; x < 24; ++x)
        {
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(x * 10), tint,
                                     static_cast<sf::Uint8>(y * 15),
                                     static_cast<sf::Uint8>((x + y) % 4 == 0 ? 80 : 230)));
        }
    }
    sf::Texture texture;
    texture.loadFromImage(image);
    texture.setSmooth(true);
    return texture;
}

// The comparison is exact over all four bytes of each pixel; a difference of one in a single
// channel already counts.
bool SamePixels(const sf::Image& a, const sf::Image& b)
{
    const sf::Vector2u size = a.getSize();
    return size == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + size.x * size.y * 4, b.getPixelsPtr());
}

// Turned, scaled, mirrored, tinted and cut sprites of two textures, `step` view units
// apart: close together they overlap, far apart most of them share no pixel.
std::vector<sf::Sprite> Scene(const sf::Texture& bullets, const sf::Texture& robots, float step)
{
    std::vector<sf::Sprite> sprites;
    for (int n = 0; n < 30; ++n)
    {
        // The textures change at uneven intervals: sprites 0 to 5 alternate, 6 to 8 share one, 9
        // and 10 the other. So there are both runs that can be drawn together and places where the
        // texture has to change.
        sf::Sprite sprite(n % 7 == 3 || n % 4 == 1 ? robots : bullets);
        // Every fifth sprite is mirrored: the rectangle starts at the right edge, 24, and has a
        // negative width.
        sprite.setTextureRect(n % 5 == 0 ? sf::IntRect(24, 0, -24, 16) : sf::IntRect(2, 1, 19, 13));
        sprite.setOrigin(9.5f, 6.5f);
        const int column = n % 10;
        const int row = n / 10;
        // Ten sprites go in a row. With a step of 7.1, sprite 23 is in column 3 of row 2, at x =
        // 13.3 + 21.3 + 4 = 38.6 and y = 20 + 7.1 = 27.1.
        sprite.setPosition(13.3f + step * static_cast<float>(column) +
                               2.0f * static_cast<float>(row),
                           20.0f + step * 0.5f * static_cast<float>(row));
        sprite.setRotation(23.0f * static_cast<float>(n));
        sprite.setScale(n % 3 == 0 ? 1.5f : 1.0f, 1.0f);
        // Later sprites are fainter, down to 255 - 6 * 29 = 81, so the alpha never falls below
        // zero.
        sprite.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(255 - 6 * n)));
        sprites.push_back(sprite);
    }
    return sprites;
}

TEST(SpriteBatch, DrawsTheSamePixelsAsDrawingEverySpriteOnItsOwnInTurn)
{
    sf::RenderWindow window(sf::VideoMode(160, 90), "Tinkerfell", sf::Style::None);
    // The game's view, scaled down as in a small window.
    window.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 240.0f, 135.0f)));
    const sf::Texture bullets = Picture(40);
    const sf::Texture robots = Picture(200);
    struct Case
    {
        const char* name;
        float step;
    };
    // The cut sprites are 19 wide: a step of 7.1 makes neighbours overlap, 19 puts them about edge
    // to edge, and 23 leaves gaps.
    const Case cases[] = {{"crowded", 7.1f}, {"scattered", 23.0f}, {"touching", 19.0f}};
    // One batch serves all the cases, so anything left over from the round before would spoil the
    // next picture.
    SpriteBatch batch;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<sf::Sprite> sprites = Scene(bullets, robots, c.step);
        window.clear(sf::Color(30, 60, 90));
        for (const sf::Sprite& sprite : sprites)
        {
            window.draw(sprite);
        }
        const sf::Image eachOnItsOwn = Shown(window);

        window.clear(sf::Color(30, 60, 90));
        batch.Open(window);
        // The order must be that of the reference above, since overlapping see-through sprites
        // blend differently the other way round.
        for (const sf::Sprite& sprite : sprites)
        {
            batch.Add(sprite);
        }
        batch.Close();
        EXPECT_TRUE(SamePixels(Shown(window), eachOnItsOwn));
    }
}

// One pixel of exactly this colour is enough. That suits text, whose smoothed edges mix with the
// background while the inside of a letter keeps the pure colour.
bool Shows(const sf::Image& image, sf::Color colour)
{
    for (unsigned y = 0; y < image.getSize().y; ++y)
    {
        for (unsigned x = 0; x < image.getSize().x; ++x)
        {
            if (image.getPixel(x, y) == colour)
            {
                return true;
            }
        }
    }
    return false;
}

TEST(SpriteBatch, WhatDrawsStraightIntoTheWindowLandsAboveTheSpritesQueuedBefore)
{
    sf::RenderWindow window(sf::VideoMode(40, 40), "Tinkerfell", sf::Style::None);
    sf::Image red;
    // The red square fills the whole window, so anything drawn beneath it would be hidden
    // completely.
    red.create(40, 40, sf::Color::Red);
    sf::Texture redTexture;
    redTexture.loadFromImage(red);
    sf::Image blackPicture;
    blackPicture.create(40, 40, sf::Color::Black);
    const CollisionMask black(blackPicture);
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(SystemFont()));

    struct Case
    {
        const char* name;
        std::function<void()> drawStraight;
        sf::Color shown; // only there when it was drawn above the red square
    };
    const Case cases[] = {
        {"collision map",
         [&]
         {
             CollisionMap map(&black, {0.0f, 0.0f});
             map.SetPosition({0.0f, 0.0f});
             map.DrawDebug(window);
         },
         sf::Color::Black},
        {"text",
         [&]
         {
             GuiText line(&font, {4.0f, 0.0f}, &window);
             line.text.setString("M");
             line.text.setFillColor(sf::Color::Green);
             line.Draw(10.0f);
         },
         sf::Color::Green},
    };
    SpriteBatch batch;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window.clear(sf::Color::White);
        batch.Open(window);
        // This sprite is a temporary that is gone after the statement, so Add has to take what it
        // needs from it at once.
        batch.Add(sf::Sprite(redTexture));
        // The batch is still open here. The queued red square has to be drawn before the straight
        // drawing; if it waited for Close, it would cover the black or green.
        c.drawStraight();
        batch.Close();
        EXPECT_TRUE(Shows(Shown(window), c.shown));
    }
}

// The open batch is looked up by target. Opening the second one takes the place of the first, even
// though their windows differ, so the first no longer collects for its own window.
TEST(SpriteBatch, CollectsOnlyForItsOwnTargetWhileOpen)
{
    sf::RenderWindow window(sf::VideoMode(16, 16), "Tinkerfell", sf::Style::None);
    sf::RenderWindow other(sf::VideoMode(16, 16), "Tinkerfell", sf::Style::None);
    SpriteBatch first;
    SpriteBatch second;
    EXPECT_EQ(SpriteBatch::OpenFor(&window), nullptr) << "none open";
    first.Open(window);
    EXPECT_EQ(SpriteBatch::OpenFor(&window), &first);
    EXPECT_EQ(SpriteBatch::OpenFor(&other), nullptr) << "another target";
    second.Open(other);
    EXPECT_EQ(SpriteBatch::OpenFor(&window), nullptr) << "one batch open at a time";
    EXPECT_EQ(SpriteBatch::OpenFor(&other), &second);
    second.Close();
    EXPECT_EQ(SpriteBatch::OpenFor(&other), nullptr) << "closed";
}
} // namespace
