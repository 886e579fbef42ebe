// Start-up with a real window: these tests run under a virtual X display.
#include "app/Application.h"

#include "Core/IniFile.h"
#include "support/ContentFixtures.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

namespace
{
// Opens windows from [Window] settings, and runs the whole Application in temporary game folders
// to check what it shows, prints and returns. A run needs its folder written first and then made
// the working directory, because the settings are looked up as Config/Settings.ini. The factory
// handed to Application makes a small test state, which closes the window to end Run. What the
// state saw goes into vectors that belong to the test, and these are checked once Run is back.
IniSection WindowSettings(const std::string& width, const std::string& height,
                          const std::string& mode)
{
    IniSection section;
    section.Value("ScreenWidth") = width;
    section.Value("ScreenHeight") = height;
    section.Value("Fullscreen") = mode;
    return section;
}

TEST(ApplicationWindow, OpensForTheThreeKnownModesOnly)
{
    struct Case
    {
        IniSection settings;
        bool opens;
    };
    // Modes 0, 1 and 2 open a window. The numbers on either side of them, empty settings, and a
    // width of zero or below must give a null pointer instead.
    const std::vector<Case> cases = {
        {WindowSettings("960", "540", "0"), true},   {WindowSettings("960", "540", "1"), true},
        {WindowSettings("960", "540", "2"), true},   {WindowSettings("960", "540", "3"), false},
        {WindowSettings("960", "540", "-1"), false}, {WindowSettings("", "", ""), false},
        {WindowSettings("0", "540", "0"), false},    {WindowSettings("-5", "540", "2"), false},
    };
    for (const Case& c : cases)
    {
        auto window = Application::CreateGameWindow(c.settings);
        EXPECT_EQ(window != nullptr, c.opens)
            << IniSection(c.settings).Value("ScreenWidth") << " x "
            << IniSection(c.settings).Value("ScreenHeight") << " mode "
            << IniSection(c.settings).Value("Fullscreen");
        if (window)
        {
            EXPECT_TRUE(window->isOpen());
        }
    }
}

TEST(ApplicationWindow, DesktopWindowsOpenCentredOnTheDesktop)
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    // The corners below are worked out for this screen size, so on another one the test stops here
    // instead of reporting wrong positions.
    ASSERT_EQ(desktop.width, 1920u) << "the tests' virtual screen is 1920 x 1080";
    ASSERT_EQ(desktop.height, 1080u);
    struct Case
    {
        const char* width;
        const char* height;
        // Half of what the window leaves free on each side: 1280 x 720 gives (1920 - 1280) / 2 =
        // 320 and (1080 - 720) / 2 = 180. For 2400 x 1200 the halves would be -240 and -60, and
        // both become 0.
        sf::Vector2i corner;
    };
    const Case cases[] = {
        {"1280", "720", {320, 180}},
        {"960", "540", {480, 270}},
        {"600", "900", {660, 90}},
        {"1920", "1080", {0, 0}},
        // Larger than the screen: the title bar stays on it.
        {"2400", "1200", {0, 0}},
    };
    // Mode 1, full screen, is left out, as only the two kinds of desktop window are placed.
    for (const char* mode : {"0", "2"})
    {
        for (const Case& c : cases)
        {
            auto window = Application::CreateGameWindow(WindowSettings(c.width, c.height, mode));
            ASSERT_NE(window, nullptr);
            const sf::Vector2i corner = window->getPosition();
            // Compared as pairs because googletest can print those as numbers when they differ.
            EXPECT_EQ(std::make_pair(corner.x, corner.y), std::make_pair(c.corner.x, c.corner.y))
                << c.width << " x " << c.height << " mode " << mode;
        }
    }
}

// Paints the four corners of the view and the middle, grabs what the window shows
// after a few frames, then resizes the window once and grabs again.
class CornerState : public BaseState
{
public:
    // Only a reference is kept, so the caller's vector must outlive this state.
    explicit CornerState(std::vector<sf::Image>& grabbed) : shots(grabbed) {}
    void Update(float) override {}
    void Draw(float) override
    {
        window->clear(sf::Color::Black);
        // The squares are 100 wide and high in a view of 1920 x 1080, so the far ones start at
        // 1920 - 100 = 1820 and 1080 - 100 = 980, and the middle one at 910 and 490.
        Paint(0, 0, sf::Color::Red);
        Paint(1820, 0, sf::Color::Green);
        Paint(0, 980, sf::Color::Blue);
        Paint(1820, 980, sf::Color::Yellow);
        Paint(910, 490, sf::Color::White);
        ++frames;
        if (frames == 3)
        {
            // The grab comes before display(), while this frame's drawing is still in the buffer
            // it reads. After the swap the contents of that buffer are no longer certain.
            shots.push_back(Grab());
            // The new size needs a few frames to arrive through the window's events, which is why
            // the second grab waits until frame 6.
            window->setSize(sf::Vector2u(600, 600));
        }
        if (frames == 6)
        {
            shots.push_back(Grab());
            window->close();
        }
        window->display();
    }

private:
    void Paint(float x, float y, sf::Color colour)
    {
        sf::RectangleShape square(sf::Vector2f(100, 100));
        square.setPosition(x, y);
        square.setFillColor(colour);
        window->draw(square);
    }
    sf::Image Grab()
    {
        sf::Texture texture;
        // Copying from a window needs a texture at least as large as the window, so it is made
        // anew at the current size for each grab.
        texture.create(window->getSize().x, window->getSize().y);
        texture.update(*window);
        return texture.copyToImage();
    }
    std::vector<sf::Image>& shots;
    int frames = 0;
};

// The colour at a point given as a fraction of the picture's width and height.
sf::Color At(const sf::Image& shot, float fx, float fy)
{
    // The product is cut to a whole pixel: 0.98 of 960 is 940. Fractions must stay below 1, since
    // getPixel does not check its bounds.
    return shot.getPixel(static_cast<unsigned>(fx * static_cast<float>(shot.getSize().x)),
                         static_cast<unsigned>(fy * static_cast<float>(shot.getSize().y)));
}

// A corner square covers about 5 % of the width and 9 % of the height, so points at 2 % and 3 %
// lie inside it whatever the window's size. The point at a quarter lies between the squares and
// must stay black. Were the view shown with bars in the 600 x 600 window, it would be about 337
// high, and the points near the top and bottom would fall on the bars.
void ExpectWholeViewShown(const sf::Image& shot)
{
    EXPECT_EQ(At(shot, 0.02f, 0.03f), sf::Color::Red);
    EXPECT_EQ(At(shot, 0.98f, 0.03f), sf::Color::Green);
    EXPECT_EQ(At(shot, 0.02f, 0.97f), sf::Color::Blue);
    EXPECT_EQ(At(shot, 0.98f, 0.97f), sf::Color::Yellow);
    EXPECT_EQ(At(shot, 0.5f, 0.5f), sf::Color::White);
    EXPECT_EQ(At(shot, 0.25f, 0.25f), sf::Color::Black);
}

TEST(ApplicationWindow, ShowsTheWholeViewScaledToTheWindow)
{
    TempFolder game;
    WriteMouseScript(game, "mouse Test\n");
    game.Write("Config/Settings.ini",
               "[Window]\nScreenWidth = 960\nScreenHeight = 540\nFullscreen = 0\n");
    // Declared after the folder, so it is destroyed before it.
    WorkingDirectory inside(game.path);

    std::vector<sf::Image> shots;
    // The factory's parameters are not needed here. It captures the vector by reference, which
    // works because the vector is declared first and lives longer than the application.
    Application application([&shots](BotTeam&, const ReplayShelf&, MenuPhones)
                            { return std::make_unique<CornerState>(shots); });
    EXPECT_EQ(application.Run(), 0);

    // Stops here if a grab is missing, since both are indexed below.
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].getSize(), sf::Vector2u(960, 540));
    ExpectWholeViewShown(shots[0]);
    // After the player resizes the window the view is stretched to the new shape.
    EXPECT_EQ(shots[1].getSize(), sf::Vector2u(600, 600));
    ExpectWholeViewShown(shots[1]);
}

TEST(ApplicationWindow, UnknownModeFailsBeforeAnythingElse)
{
    TempFolder game;
    WriteMouseScript(game, "mouse Test\n");
    game.Write("Config/Settings.ini",
               "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=3\n");
    WorkingDirectory inside(game.path);

    bool firstStateMade = false;
    Application application(
        [&](BotTeam&, const ReplayShelf&, MenuPhones)
        {
            // Set only if the application asks for its first state, which must not happen when the
            // window cannot be made.
            firstStateMade = true;
            return std::unique_ptr<BaseState>();
        });
    testing::internal::CaptureStdout();
    EXPECT_EQ(application.Run(), -1);
    // The whole output is compared, so the order counts too: the mice are listed first, then the
    // setting is named with its file and value, then comes the general error.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Mouse Devices: \n0: Test\nConfig/Settings.ini: [Window] Fullscreen must be 0 (a "
              "window), 1 (full screen) or 2 (borderless), not '3'\nError: Couldn't initalize "
              "RenderWindow!\n");
    EXPECT_FALSE(firstStateMade);
}

// X11 sizes are 16 bits: a side beyond the largest would wrap and open the window off the
// screen, where no key reaches it. The player's own file is named.
TEST(ApplicationWindow, ASideBeyondTheLargestFailsNamingThePlayersFile)
{
    TempFolder game;
    WriteMouseScript(game, "mouse Test\n");
    game.Write("Config/Settings.ini",
               "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=0\n");
    // The player's file holds the width alone; height and mode still come from the game's file.
    // The message must therefore name the file that the bad value came from. In 16 bits 100000
    // would turn into 34464.
    const std::filesystem::path own =
        game.Write("config-home/tinkerfell/Settings.ini", "[Window]\nScreenWidth = 100000\n");
    // Has to be in place before Run, so that the player's settings are looked for in the test's
    // folder.
    ScopedEnvironment configHome("XDG_CONFIG_HOME", (game.path / "config-home").string());
    WorkingDirectory inside(game.path);

    Application application([](BotTeam&, const ReplayShelf&, MenuPhones)
                            { return std::unique_ptr<BaseState>(); });
    testing::internal::CaptureStdout();
    EXPECT_EQ(application.Run(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Mouse Devices: \n0: Test\n" + own.string() +
                  ": [Window] ScreenWidth must be a number of pixels from 1 to 16384, not "
                  "'100000'\nError: Couldn't initalize RenderWindow!\n");
}
} // namespace

namespace
{
// Reads what the window shows before the first state has drawn anything, and which of the
// loaded pictures are on the graphics card then.
class FirstLookState : public BaseState
{
public:
    FirstLookState(std::vector<unsigned long>& seen, std::vector<std::string>& textures)
        : pixels(seen), onTheCard(textures)
    {
    }
    // Everything is looked at in the first Update, and closing the window there ends the run. Draw
    // stays empty, so the pixels are those left from loading.
    void Update(float) override
    {
        for (const char* alias : {"StartupScreen", "Arena"})
        {
            const ContentImage* picture = contentManager->GetImage(alias);
            // A picture can be known to the content manager and still have no texture, so both are
            // asked.
            if (picture != nullptr && picture->HasTexture())
            {
                onTheCard.push_back(alias);
            }
        }
        XDisplay x11;
        const WindowId id = window->getSystemHandle();
        // The first two points must lie on the start-up picture and the last two just past it.
        // This puts its right edge between x 470 and 490, and its bottom edge between y 260 and
        // 280.
        for (const auto& [x, y] : {std::pair{100, 100}, {470, 260}, {490, 100}, {100, 280}})
        {
            unsigned long rgb = 0;
            x11.Pixel(id, x, y, rgb);
            pixels.push_back(rgb);
        }
        window->close();
    }
    void Draw(float) override {}

private:
    std::vector<unsigned long>& pixels;
    std::vector<std::string>& onTheCard;
};

TEST(ApplicationWindow, LoadsContentInOrderBehindTheStartupScreen)
{
    TempFolder game;
    WriteSmallGame(game);
    WorkingDirectory inside(game.path);
    // The player's settings are the test's own, and there are none.
    ScopedEnvironment configHome("XDG_CONFIG_HOME", (game.path / "config-home").string());

    std::vector<unsigned long> pixels;
    std::vector<std::string> onTheCard;
    Application application([&](BotTeam&, const ReplayShelf&, MenuPhones)
                            { return std::make_unique<FirstLookState>(pixels, onTheCard); });
    testing::internal::CaptureStdout();
    EXPECT_EQ(application.Run(), 0);
    // The messages appear as the content loads, so comparing the full text also checks the loading
    // order.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), SmallGameMessages());
    // The start-up screen was shown for the last time, and nothing has drawn the arena yet.
    EXPECT_EQ(onTheCard, std::vector<std::string>{});

    // One entry for each point, in the order the state lists them; the checks below rely on that.
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_TRUE(CloseTo(pixels[0], 255, 0, 255)) << std::hex << pixels[0];
    EXPECT_TRUE(CloseTo(pixels[1], 255, 0, 255)) << std::hex << pixels[1];
    EXPECT_FALSE(CloseTo(pixels[2], 255, 0, 255)) << std::hex << pixels[2];
    EXPECT_FALSE(CloseTo(pixels[3], 255, 0, 255)) << std::hex << pixels[3];
}
} // namespace

namespace
{
// Ends the run at its first frame.
class QuitAtOnce : public BaseState
{
public:
    // Closing the window in Update lets Run return 0 once start-up is over, so these cases test
    // the start-up alone.
    void Update(float) override { window->close(); }
    void Draw(float) override {}
};

struct PhonesAtStartCase
{
    const char* settings;     // [Phones] of the game's Settings.ini
    Application::Phones room; // OpenAtStart: --phones; None: watching a replay
    // Whether opening is tried, not whether it works: with no page in the folder, true means that
    // the message about the missing folder must appear.
    bool opens;
};

// Asked to open the phone room at start, by the settings or for this run, the game says why
// it cannot (here: the game folder has no page) after the controllers, and plays on.
TEST(ApplicationWindow, APhoneRoomAskedForAtStartSaysWhyItCannotOpenAndTheGamePlaysOn)
{
    // The choice for this run beats the settings in both directions: OpenAtStart wins over Open =
    // 0, and None wins over Open = 1. Only AsSettingsSay leaves it to the file, where a missing
    // entry counts as no.
    const PhonesAtStartCase cases[] = {
        {"", Application::Phones::AsSettingsSay, false},
        {"[Phones]\nOpen = 0\n", Application::Phones::AsSettingsSay, false},
        {"[Phones]\nOpen = 1\n", Application::Phones::AsSettingsSay, true},
        {"[Phones]\nOpen = 0\n", Application::Phones::OpenAtStart, true},
        {"", Application::Phones::OpenAtStart, true},
        {"[Phones]\nOpen = 1\n", Application::Phones::None, false},
    };
    for (const PhonesAtStartCase& c : cases)
    {
        TempFolder game;
        WriteSmallGame(game);
        game.Write("Config/Settings.ini",
                   std::string("[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=0\n") +
                       c.settings);
        ScopedEnvironment configHome("XDG_CONFIG_HOME", (game.path / "config-home").string());
        WorkingDirectory inside(game.path);
        Application application([](BotTeam&, const ReplayShelf&, MenuPhones)
                                { return std::make_unique<QuitAtOnce>(); },
                                {}, 0, c.room);
        testing::internal::CaptureStdout();
        EXPECT_EQ(application.Run(), 0);
        const std::string said = testing::internal::GetCapturedStdout();
        const std::string mice = "Mouse Devices: \n0: Left hand\n1: Right hand\n";
        // absolute() starts from the working directory, so this must be worked out while the test
        // is still inside the game folder.
        const std::string problem = "Phones: the page's folder " +
                                    std::filesystem::absolute("Phone").string() + " is missing\n";
        // Only the beginning is compared, as the messages about content come after it. The length
        // includes the problem only where one is expected, so its place right after the mice is
        // checked as well.
        EXPECT_EQ(said.substr(0, mice.size() + (c.opens ? problem.size() : 0)),
                  mice + (c.opens ? problem : ""))
            << c.settings << " room " << static_cast<int>(c.room);
        // Where the message is expected, it begins at mice.size(). Searching from one character
        // further skips it and finds only a second one. In the other cases the whole output is
        // searched.
        EXPECT_EQ(said.find("Phones:", c.opens ? mice.size() + 1 : 0), std::string::npos) << said;
    }
}
} // namespace
