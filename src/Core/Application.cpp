/*
 * Reads the window settings, opens the game window and runs a state manager on it. Run owns both
 * as locals; the manager is given a reference to the window, so it is made after the window and
 * destroyed before it. Unusable settings or a window that does not open end Run with -1 before
 * there is a manager.
 */
#include "Core/Application.h"

#include "Core/IniFile.h"
#include "Core/StateManager.h"

#include <SFML/Graphics/View.hpp>
#include <iostream>

namespace
{
constexpr int StartupFailed = -1;

int Fail(const char* message)
{
    std::cout << message << std::flush;
    return StartupFailed;
}

// The window's style for each "Fullscreen" setting; none for an unknown mode.
bool StyleForMode(int mode, sf::Uint32& style)
{
    switch (mode)
    {
    case 0:
        style = sf::Style::Resize | sf::Style::Close;
        return true;
    case 1:
        style = sf::Style::Fullscreen;
        return true;
    case 2:
        style = sf::Style::None;
        return true;
    default:
        return false;
    }
}
} // namespace

Application::Application(StateFactory firstState) : makeFirstState(std::move(firstState)) {}

std::unique_ptr<sf::RenderWindow> Application::CreateGameWindow(IniSection windowSettings)
{
    const int width = ToInt(windowSettings.Value("ScreenWidth"));
    const int height = ToInt(windowSettings.Value("ScreenHeight"));
    sf::Uint32 style = 0;
    // `style` is set only for modes 0 to 2; a 3 ends here.
    if (!StyleForMode(ToInt(windowSettings.Value("Fullscreen")), style))
    {
        return nullptr;
    }
    // A window without pixels cannot be opened (the X server refuses it outright).
    if (width <= 0 || height <= 0)
    {
        return nullptr;
    }
    // The sizes are above zero by now, so the casts below cannot turn a -1 into a huge width. The
    // context asks for 24 depth bits, 8 stencil bits and no antialiasing.
    const sf::ContextSettings context(24, 8, 0);
    auto window = std::make_unique<sf::RenderWindow>(
        sf::VideoMode(static_cast<unsigned>(width), static_cast<unsigned>(height), 32),
        "Tinkerfell", style, context);
    if (!window->isOpen())
    {
        return nullptr;
    }
    return window;
}

int Application::Run()
{
    const sf::View view(sf::FloatRect(0.0f, 0.0f, ViewWidth, ViewHeight));

    IniSection windowSettings;
    {
        IniFile settings("Config/Settings.ini");
        windowSettings = settings.Section("Window");
    }
    std::unique_ptr<sf::RenderWindow> window = CreateGameWindow(windowSettings);
    if (!window)
    {
        return Fail("Error: Couldn't initalize RenderWindow!\n");
    }
    // The view keeps its 1920 x 1080 units at any window size: a 960 x 540 window shows the same
    // scene at half scale.
    window->setView(view);
    window->setFramerateLimit(FrameLimit);
    window->setMouseCursorVisible(false);

    auto stateManager = std::make_unique<StateManager>(*window);
    // Calling an empty std::function would throw, so without a factory no state is requested.
    if (makeFirstState)
    {
        stateManager->RequestState(makeFirstState());
    }
    stateManager->Run();

    window->setMouseCursorVisible(true);
    stateManager.reset();
    return 0;
}
