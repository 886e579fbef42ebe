#pragma once

#include "Core/ContentManager.h"
#include "Core/IniFile.h"
#include "Core/PlayerSettings.h"
#include "app/WindowOverrides.h"
#include "bots/BotTeam.h"
#include "input/InputManager.h"
#include "menu/MenuPhones.h"
#include "phones/PhoneRoom.h"
#include "replay/ReplayShelf.h"
#include "state/StateManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Start-up and shut-down of the whole game: builds the long-lived objects in their
// fixed order, runs the frame loop and tears everything down again.
class Application
{
public:
    // Builds a state for the game's computer players, whose matches `shelf` keeps, with the
    // phone room.
    using StateFactory = std::function<std::unique_ptr<BaseState>(
        BotTeam& bots, const ReplayShelf& shelf, MenuPhones phones)>;

    // Whether a run has a phone room (watching a replay has none), and whether it opens at
    // start-up.
    enum class Phones
    {
        None,
        AsSettingsSay,
        OpenAtStart // whatever the settings say
    };

    // `makeFirstState` builds the state the game opens in once loading is done, and
    // goes back to after every match; `windowOverrides` change the window the settings
    // describe, for this run; `startingBots` computer players are there from the start.
    explicit Application(StateFactory makeFirstState, WindowOverrides windowOverrides = {},
                         int startingBots = 0, Phones phoneRoom = Phones::AsSettingsSay);

    // Runs the game from start-up to shut-down; returns the process exit code:
    // 0 after a normal run, -1 when start-up fails.
    int Run();

    // The game window as [Window] of "Settings.ini" describes it, or none when
    // `WindowSettings` finds a value no window can have or the window cannot be opened.
    static std::unique_ptr<sf::RenderWindow> CreateGameWindow(IniSection windowSettings);
    // Loads what the game folder lists, in the game's order: the pictures of
    // "Config/Content.ini" [PreLoading], then the start-up screen is shown in `window`
    // while the pictures of [Game], the sounds, the fonts and the animations load.
    static void LoadContent(ContentManager& content, sf::RenderWindow& window);

    // The music volume the player left the game at: "Settings.ini" [Sound] MusicVolume,
    // or the starting volume when that is absent or no number.
    static float SavedMusicVolume(IniFile settings);
    // Whether matches are kept as replays: unless "Settings.ini" [Match] Replays is 0.
    static bool RecordsReplays(IniFile settings);

    static constexpr float ViewWidth = 1920.0f;
    static constexpr float ViewHeight = 1080.0f;
    static constexpr unsigned int FrameLimit = 100;
    // The exit code of a run whose start-up failed (255 to the shell).
    static constexpr int StartupFailed = -1;

private:
    int Start();
    // The computer players' source joins the input manager's; `replay`: the mice are a script.
    void AddBots(bool replay);
    // The phone room, before the input manager that reads its phones; whether it opens now.
    bool MakePhoneRoom();
    void ShutDown();
    // The game window, or none after a line that says why: no display to open it on, or a
    // window setting it cannot have (named with the file it came from).
    std::unique_ptr<sf::RenderWindow> OpenWindow(const IniSection& windowSettings) const;

    // Keeps the music volume the player chooses for the next run.
    void SaveMusicVolume(float volume) const;

    StateFactory makeFirstState;
    WindowOverrides windowOverrides;
    int startingBots;
    Phones phoneRoom;
    PlayerSettings playerSettings = PlayerSettings::ForThisPlayer();
    std::unique_ptr<ContentManager> contentManager;
    // Outlives the input manager, whose phone source reads it.
    std::unique_ptr<PhoneRoom> phones;
    const MouseBackend* phoneSource = nullptr; // the input manager's, when it has one
    std::unique_ptr<InputManager> inputManager;
    std::unique_ptr<BotTeam> bots; // their mice are the input manager's
    std::unique_ptr<ReplayShelf> shelf;
    std::unique_ptr<sf::RenderWindow> window;
    // Set when the mice are a script replayed in game time.
    float fixedFrameTime = 0.0f;
};
