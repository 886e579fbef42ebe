// Text is drawn into a real window: this runs under a virtual X display.
#include "gui/GuiText.h"

#include "support/ContentFixtures.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

namespace
{
// Whether anything but the floor it was cleared to is in the window.
bool DrewAnything(const sf::RenderWindow& window, sf::Color floor = sf::Color::Black)
{
    sf::Texture copy;
    copy.create(window.getSize().x, window.getSize().y);
    // Copies what is drawn so far; the tests never call display, so the drawing is read before
    // buffers are swapped.
    copy.update(window);
    const sf::Image image = copy.copyToImage();
    for (unsigned x = 0; x < image.getSize().x; ++x)
    {
        for (unsigned y = 0; y < image.getSize().y; ++y)
        {
            if (image.getPixel(x, y) != floor)
            {
                return true;
            }
        }
    }
    return false;
}

TEST(GuiText, DrawsItsLineOnlyWithAFontAndAWindow)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(SystemFont()));
    sf::RenderWindow window(sf::VideoMode(200, 60), "Tinkerfell", sf::Style::None);

    struct Case
    {
        const char* name;
        const sf::Font* font;
        sf::RenderWindow* window;
        bool drawsSomething;
    };
    // Each null pointer gets its own case, so a failure tells which of the two was not handled.
    const Case cases[] = {
        {"font and window", &font, &window, true},
        {"missing font", nullptr, &window, false},
        {"no window", &font, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GuiText line(c.font, {10.0f, 5.0f}, c.window);
        // The constructor alone must set font, size and place and leave the string empty; nothing
        // has been drawn yet.
        EXPECT_EQ(line.text.getFont(), c.font);
        EXPECT_EQ(line.text.getCharacterSize(), 30u);
        EXPECT_EQ(line.text.getPosition(), sf::Vector2f(10.0f, 5.0f));
        EXPECT_TRUE(line.text.getString().isEmpty());

        line.text.setString("Tinkerfell");
        // The window is shared by the cases: without clearing, the text of the first one would
        // still be there and count as drawn by the next.
        window.clear(sf::Color::Black);
        line.Draw(16.0f);
        EXPECT_EQ(DrewAnything(window), c.drawsSomething);
    }
}

// The menu's digit may roll over a robot of its own colour: its outline still shows it.
TEST(GuiText, ALineShowsEvenOnAFloorOfItsOwnColour)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(SystemFont()));
    sf::RenderWindow window(sf::VideoMode(200, 60), "Tinkerfell", sf::Style::None);
    // Black and white are both here, so an outline fixed at either colour would vanish in one of
    // the cases.
    for (const sf::Color colour :
         {sf::Color(0, 200, 0), sf::Color::Black, sf::Color::White, sf::Color(0, 0, 230)})
    {
        SCOPED_TRACE(colour.toInteger());
        GuiText line(&font, {10.0f, 5.0f}, &window);
        line.text.setString("3");
        line.text.setFillColor(colour);
        // With floor and fill alike, the digit's inside cannot be told from the floor, so a
        // differing pixel must come from around it.
        window.clear(colour);
        line.Draw(16.0f);
        EXPECT_TRUE(DrewAnything(window, colour));
        // Draw may pick an outline to suit the fill, but must leave the fill itself as it was set.
        EXPECT_EQ(line.text.getFillColor(), colour) << "the colour stays the owner's";
    }
}
} // namespace
