#pragma once

#include "Core/IniFile.h"
#include "app/Application.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>
#include <memory>
#include <string>

// The window as the game opens it, at the size asked for, showing the game's view.
inline std::unique_ptr<sf::RenderWindow> OpenGameWindow(unsigned width, unsigned height)
{
    IniSection windowSettings = IniFile("Config/Settings.ini").Section("Window");
    windowSettings.Value("ScreenWidth") = std::to_string(width);
    windowSettings.Value("ScreenHeight") = std::to_string(height);
    windowSettings.Value("Fullscreen") = "0";
    auto window = Application::CreateGameWindow(windowSettings);
    if (window)
    {
        window->setView(
            sf::View(sf::FloatRect(0.0f, 0.0f, Application::ViewWidth, Application::ViewHeight)));
        window->setMouseCursorVisible(false);
    }
    return window;
}
