// The backdrop is drawn into real windows: this runs under a virtual X display.
#include "gui/Backdrop.h"

#include "Core/ContentManager.h"
#include "support/TempFolder.h"
#include "support/WindowPixels.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// Stripes of colour with see-through patches, so that every filtered and blended pixel tells.
sf::Image PictureColours()
{
    sf::Image image;
    image.create(192, 108);
    for (unsigned y = 0; y < 108; ++y)
    {
        for (unsigned x = 0; x < 192; ++x)
        {
            // The sums fall into patches of 16 by 9 pixels, and every third one along a row or
            // column is see-through: x 0 to 15 in the top row gives 0, so alpha 96, x 16 gives 1
            // and x 32 gives 2, both 255, and x 48 gives 3, so 96 again.
            const auto alpha = static_cast<sf::Uint8>((x / 16 + y / 9) % 3 == 0 ? 96 : 255);
            // The products run past 255 and wrap in the cast: x = 40 gives 280, stored as 24. The
            // colours therefore keep changing across the whole picture instead of levelling off at
            // full brightness.
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(x * 7), static_cast<sf::Uint8>(y * 13),
                                     static_cast<sf::Uint8>((x + y) * 5), alpha));
        }
    }
    return image;
}

sf::Texture Picture()
{
    sf::Texture texture;
    texture.loadFromImage(PictureColours());
    // Smoothing makes a scaled draw mix neighbouring pixels, so the comparison also covers the
    // filtering and not just the placing.
    texture.setSmooth(true);
    return texture;
}

// What the window shows after the game's former way: black, and the picture filtered and
// blended over it through the view on every frame.
sf::Image PaintedDirectly(sf::RenderWindow& window, const sf::Texture& picture)
{
    // The window's view must be set before the call, as the sprite is drawn through whatever view
    // is current.
    window.clear(sf::Color::Black);
    window.draw(sf::Sprite(picture));
    return Shown(window);
}

// The picture as the game has it: loaded from its file into the content under "Sky".
class ContentPicture
{
public:
    ContentPicture()
    {
        const std::string file = (folder.path / "sky.png").string();
        // If the file can't be saved nothing is loaded, which a constructor can't report with a
        // fatal assertion. The tests therefore check that "Sky" is there before they use it.
        if (PictureColours().saveToFile(file))
        {
            // Keeps what loading prints out of the test's output. The capture has to be ended
            // before another starts, because gtest allows one at a time.
            testing::internal::CaptureStdout();
            content.LoadImage("Sky", file);
            testing::internal::GetCapturedStdout();
        }
    }
    ContentManager& Content() { return content; }
    bool OnTheCard() const { return content.GetImage("Sky")->HasTexture(); }

private:
    // Declared before the content, so it is destroyed after it and the picture's file stays in
    // place for as long as the content may want it.
    TempFolder folder;
    ContentManager content;
};

std::size_t DifferentPixels(const sf::Image& a, const sf::Image& b)
{
    // getPixel does not check its bounds, so images of unlike size are not compared pixel by pixel
    // but count as wholly different.
    if (a.getSize() != b.getSize())
    {
        return a.getSize().x * a.getSize().y;
    }
    std::size_t count = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
    {
        for (unsigned x = 0; x < a.getSize().x; ++x)
        {
            count += a.getPixel(x, y) != b.getPixel(x, y) ? 1u : 0u;
        }
    }
    return count;
}

TEST(Backdrop, ShowsWhatDrawingThePictureThroughTheViewShowsForEveryWindowAndView)
{
    const sf::Texture picture = Picture();
    struct Case
    {
        const char* name;
        unsigned width, height;
        // In the picture's units, not the window's. In the moved case the view starts 30 units
        // left of the picture, so at 128 / 192 of full size a strip 20 pixels wide at the left
        // must be black.
        sf::FloatRect view;
    };
    // One backdrop for all cases in turn: each change of window size or view must be seen.
    const Case cases[] = {
        {"scaled down", 128, 72, {0.0f, 0.0f, 192.0f, 108.0f}},
        {"same window, view moved off the picture", 128, 72, {-30.0f, -20.0f, 192.0f, 108.0f}},
        {"stretched to another shape", 100, 100, {0.0f, 0.0f, 192.0f, 108.0f}},
        {"scaled up", 300, 169, {0.0f, 0.0f, 192.0f, 108.0f}},
        {"pixel for pixel", 192, 108, {0.0f, 0.0f, 192.0f, 108.0f}},
    };
    ContentPicture sky;
    ASSERT_NE(sky.Content().GetImage("Sky"), nullptr);
    Backdrop backdrop;
    backdrop.SetPicture(sky.Content(), "Sky");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sf::RenderWindow window(sf::VideoMode(c.width, c.height), "Tinkerfell", sf::Style::None);
        window.setView(sf::View(c.view));
        const sf::Image expected = PaintedDirectly(window, picture);
        // White shows up any pixel the backdrop leaves alone, and any see-through patch it blends
        // with the old contents instead of with black.
        window.clear(sf::Color::White);
        backdrop.Draw(window);
        EXPECT_EQ(DifferentPixels(Shown(window), expected), 0u);
        EXPECT_EQ(window.getView().getCenter(), sf::View(c.view).getCenter())
            << "the window keeps its view";
        // Only the copy of the window's size is kept; the picture comes back for the next one.
        EXPECT_FALSE(sky.OnTheCard());
    }
}

TEST(Backdrop, PaintsItsFloorOnceAsDrawingItOverThePictureOnEveryFrameWould)
{
    const sf::Texture picture = Picture();
    const sf::Texture marking = Picture();
    // A see-through marking turned, between pixels and partly off the picture.
    const auto paintFloor = [&marking](sf::RenderTarget& target)
    {
        // Turned about its top left corner, the 60 by 40 piece placed at x = 170 reaches to about
        // 226, past the picture's right edge at 192.
        sf::Sprite sprite(marking, sf::IntRect(10, 5, 60, 40));
        sprite.setColor(sf::Color(255, 255, 255, 170));
        sprite.setRotation(21.0f);
        for (const sf::Vector2f at : {sf::Vector2f(40.3f, 20.6f), sf::Vector2f(170.0f, 80.0f)})
        {
            sprite.setPosition(at);
            target.draw(sprite);
        }
    };
    ContentPicture sky;
    ASSERT_NE(sky.Content().GetImage("Sky"), nullptr);
    Backdrop backdrop;
    backdrop.SetPicture(sky.Content(), "Sky");
    backdrop.SetFloor(paintFloor);
    for (const sf::Vector2u size : {sf::Vector2u(128, 72), sf::Vector2u(192, 108)})
    {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        sf::RenderWindow window(sf::VideoMode(size.x, size.y), "Tinkerfell", sf::Style::None);
        window.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 192.0f, 108.0f)));
        // Called for what it leaves in the window; its image is dropped. The floor goes on top,
        // and the expected image is read after that.
        PaintedDirectly(window, picture);
        paintFloor(window);
        const sf::Image expected = Shown(window);
        // The second frame catches a floor painted again onto a kept copy: the marking is
        // see-through, so a second coat would come out denser.
        for (int frame = 0; frame < 2; ++frame)
        {
            window.clear(sf::Color::White);
            backdrop.Draw(window);
            EXPECT_EQ(DifferentPixels(Shown(window), expected), 0u) << "frame " << frame;
        }
    }
}

TEST(Backdrop, WithoutAPictureOnlyClearsToBlack)
{
    sf::RenderWindow window(sf::VideoMode(32, 18), "Tinkerfell", sf::Style::None);
    window.clear(sf::Color::White);
    Backdrop().Draw(window);
    sf::Image black;
    black.create(32, 18, sf::Color::Black);
    EXPECT_EQ(DifferentPixels(Shown(window), black), 0u);
}

TEST(Backdrop, WithoutAPictureStillPaintsItsFloorOnBlack)
{
    sf::RenderWindow window(sf::VideoMode(32, 18), "Tinkerfell", sf::Style::None);
    // The view is six times the window's size each way, so the floor must be painted through the
    // view here too: the marking, 60 units wide, covers 10 pixels.
    window.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 192.0f, 108.0f)));
    const sf::Texture marking = Picture();
    const auto paintFloor = [&marking](sf::RenderTarget& target)
    {
        sf::Sprite sprite(marking, sf::IntRect(10, 5, 60, 40));
        sprite.setPosition(70.0f, 30.0f);
        target.draw(sprite);
    };
    window.clear(sf::Color::Black);
    paintFloor(window);
    const sf::Image expected = Shown(window);
    Backdrop backdrop;
    backdrop.SetFloor(paintFloor);
    for (int frame = 0; frame < 2; ++frame)
    {
        window.clear(sf::Color::White);
        backdrop.Draw(window);
        EXPECT_EQ(DifferentPixels(Shown(window), expected), 0u) << "frame " << frame;
    }
}
} // namespace
