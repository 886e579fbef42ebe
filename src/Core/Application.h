#pragma once

#include "Core/BaseState.h"
#include "Core/ContentManager.h"
#include "Core/IniFile.h"
#include "input/InputManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Start-up and shut-down of the whole game: builds the long-lived objects in their
// fixed order, runs the frame loop and tears everything down again.
class Application
{
public:
    using StateFactory = std::function<std::unique_ptr<BaseState>()>;

    // `makeFirstState` builds the state the game opens in, once loading is done.
    explicit Application(StateFactory makeFirstState);

    // Runs the game from start-up to shut-down; returns the process exit code:
    // 0 after a normal run, -1 when start-up fails.
    int Run();

    // The game window as "Config/Settings.ini" [Window] describes it, or none when
    // the mode is unknown or the window cannot be opened.
    static std::unique_ptr<sf::RenderWindow> CreateGameWindow(IniSection windowSettings);

    static constexpr float ViewWidth = 1920.0f;
    static constexpr float ViewHeight = 1080.0f;
    static constexpr unsigned int FrameLimit = 100;

private:
    int Start();
    void LoadImageLists(IniSection& lists);
    // Every picture file the content lists name, in loading order.
    static std::vector<std::string> ListedPictures();
    void ShowStartupScreen();
    void ShutDown();

    StateFactory makeFirstState;
    std::unique_ptr<ContentManager> contentManager;
    std::unique_ptr<InputManager> inputManager;
    std::unique_ptr<sf::RenderWindow> window;
    IniFile contentConfig;
    IniSection preLoading;
    IniSection gameLists;
    std::unique_ptr<sf::Sprite> startupSprite;
};
