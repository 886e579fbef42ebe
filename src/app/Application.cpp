#include "app/Application.h"

#include "Core/ContentList.h"
#include "Core/ContentManager.h"
#include "Core/GameFile.h"
#include "Core/GamePath.h"
#include "Core/IniFile.h"
#include "Core/SoundDevice.h"
#include "app/HostSystem.h"
#include "app/WindowSettings.h"
#include "input/DeviceSensitivity.h"
#include "input/gamepads/GamepadBackend.h"
#include "input/mousekit/MouseKit.h"
#include "menu/PhoneCorner.h"
#include "platform/HeapTuning.h"
#include "state/StateManager.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <random>
#include <sstream>

namespace
{
constexpr const char* SettingsName = "Settings.ini";

int Fail(const char* message)
{
    std::cout << message << std::flush;
    return Application::StartupFailed;
}

// Every picture file the image lists name, in loading order.
std::vector<std::string> ListedPictures(const IniSection& lists)
{
    std::vector<std::string> files;
    for (const auto& [key, listPath] : lists)
    {
        // Quietly: a list refused here is named when it is loaded.
        std::string text;
        std::string why;
        GameFile::Read(GamePath(listPath), GameFile::Kind::Settings, text, why);
        std::istringstream list(text);
        for (const ContentList::Record& record : ContentList::Read(list))
        {
            files.push_back(GamePath(record.path));
        }
    }
    return files;
}

void LoadImageLists(ContentManager& content, const IniSection& lists)
{
    // The pictures decode side by side first; the lists then load them in their order.
    content.Prefetch(std::make_unique<ImagePrefetch>(ListedPictures(lists)));
    for (const auto& [key, listPath] : lists)
    {
        content.LoadImageList(listPath);
    }
    content.Prefetch(nullptr);
}

void ShowStartupScreen(const ContentManager& content, sf::RenderWindow& window)
{
    const ContentImage* screen = content.GetImage("StartupScreen");
    if (screen == nullptr)
    {
        // Nothing to show: a black window rather than whatever the system left there.
        window.clear(sf::Color::Black);
    }
    else
    {
        window.draw(sf::Sprite(screen->Texture()));
    }
    window.display();
}

// The menu's window-sized pictures go onto the graphics card while loading still reuses the
// room it freed: made after it, each would take fresh blocks of its own, which slowed the
// way to the first menu frame by a tenth.
void PrepareMenuPictures(const ContentManager& content)
{
    for (const char* picture : {"MenuBackground", "MenuForeground"})
    {
        if (const ContentImage* image = content.GetImage(picture))
        {
            image->Texture();
        }
    }
}

// The window's style for a "Fullscreen" setting the window settings' check let through.
sf::Uint32 StyleForMode(int mode)
{
    switch (mode)
    {
    case WindowOverrides::FullScreen:
        return sf::Style::Fullscreen;
    case WindowOverrides::Borderless:
        return sf::Style::None;
    default:
        return sf::Style::Resize | sf::Style::Close;
    }
}

// The window's top-left corner for a window centred on the desktop; a window larger
// than the desktop keeps its title bar on screen.
sf::Vector2i CentredOnDesktop(sf::Vector2u windowSize)
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const auto centred = [](unsigned screen, unsigned window)
    { return screen > window ? static_cast<int>((screen - window) / 2) : 0; };
    return sf::Vector2i(centred(desktop.width, windowSize.x),
                        centred(desktop.height, windowSize.y));
}
} // namespace

Application::Application(StateFactory firstState, WindowOverrides overrides, int botsAtStart,
                         Phones room)
    : makeFirstState(std::move(firstState)), windowOverrides(overrides), startingBots(botsAtStart),
      phoneRoom(room)
{
}

std::unique_ptr<sf::RenderWindow> Application::CreateGameWindow(IniSection windowSettings)
{
    if (!WindowSettings::Check(windowSettings).key.empty())
    {
        return nullptr;
    }
    const int width = ToInt(windowSettings.Value("ScreenWidth"));
    const int height = ToInt(windowSettings.Value("ScreenHeight"));
    const sf::Uint32 style = StyleForMode(ToInt(windowSettings.Value("Fullscreen")));
    const sf::ContextSettings context(24, 8, 0);
    auto window = std::make_unique<sf::RenderWindow>(
        sf::VideoMode(static_cast<unsigned>(width), static_cast<unsigned>(height), 32),
        "Tinkerfell", style, context);
    if (!window->isOpen())
    {
        return nullptr;
    }
    // The library's own centring swaps the desktop's width and height, which pushes a
    // wide window down off the screen; a full-screen window has no place to choose.
    if (style != sf::Style::Fullscreen)
    {
        window->setPosition(CentredOnDesktop(window->getSize()));
    }
    return window;
}

int Application::Run()
{
    const int startup = Start();
    if (startup != 0)
    {
        ShutDown();
        return startup;
    }
    auto stateManager = std::make_unique<StateManager>(*window, *contentManager, *inputManager);
    stateManager->SetFixedFrameTime(fixedFrameTime);
    stateManager->SetFrameLimit(FrameLimit);
    stateManager->SetMusicVolume(SavedMusicVolume(playerSettings.Read(SettingsName)));
    stateManager->OnMusicVolumeChange([this](float volume) { SaveMusicVolume(volume); });
    stateManager->OnStateShown(HeapTuning::AfterStateSwitch);
    stateManager->SetStartState(
        [this] {
            return makeFirstState(*bots, *shelf, MenuPhones{phones.get(), phoneSource});
        });
    stateManager->RequestStartState();
    stateManager->Run();

    window->setMouseCursorVisible(true);
    stateManager.reset();
    ShutDown();
    return 0;
}

void Application::LoadContent(ContentManager& content, sf::RenderWindow& window)
{
    IniFile lists("Config\\Content.ini");
    LoadImageLists(content, lists.Section("PreLoading"));
    ShowStartupScreen(content, window);
    LoadImageLists(content, lists.Section("Game"));
    // The sounds are the first the game makes of the audio library.
    SoundDevice::Check();
    content.LoadSoundList("Content/SFX/SoundEffects.txt");
    content.LoadFontList("Content/Fonts/Fonts.txt");
    content.LoadAnimations(&window);
    // The start-up screen has been seen for the last time.
    content.ReleaseTexture("StartupScreen");
    PrepareMenuPictures(content);
    HeapTuning::AfterLoading();
}

std::unique_ptr<sf::RenderWindow> Application::OpenWindow(const IniSection& windowSettings) const
{
    std::string noDisplay;
    if (!HostSystem::DisplayOpens(noDisplay))
    {
        std::cout << noDisplay << '\n';
        return nullptr;
    }
    const WindowSettings::Problem problem = WindowSettings::Check(windowSettings);
    if (!problem.key.empty())
    {
        std::cout << playerSettings.Origin(SettingsName, "Window", problem.key).string() << ": "
                  << problem.why << '\n';
        return nullptr;
    }
    return CreateGameWindow(windowSettings);
}

int Application::Start()
{
    HeapTuning::Apply();
    playerSettings.RemoveLeftoverSaves();
    shelf = std::make_unique<ReplayShelf>(
        ReplayShelf::ForThisPlayer(RecordsReplays(playerSettings.Read(SettingsName))));
    contentManager.reset(new (std::nothrow) ContentManager);
    if (!contentManager)
    {
        return Fail("Error: Couldn't initialize ContentManager!\n");
    }
    MouseKit::Settings kitSettings =
        MouseKit::ReadSettings(playerSettings.Read(MouseKit::SettingsName));
    kitSettings.backendFile =
        playerSettings.Origin(MouseKit::SettingsName, "MouseKit", "Backend").string();
    fixedFrameTime = kitSettings.scriptFrameTime;
    const bool openPhonesNow = MakePhoneRoom();
    inputManager = std::make_unique<InputManager>(std::make_unique<MouseKit>(kitSettings));
    const IniFile controllerSettings = playerSettings.Read(DeviceSensitivity::SettingsName);
    // A replayed script must come out the same whatever is plugged in or joins: no real pads
    // or phones then.
    if (kitSettings.backend != "script")
    {
        inputManager->AddSource(
            std::make_unique<GamepadBackend>(GamepadBackend::ReadSettings(controllerSettings)));
        if (phones)
        {
            std::unique_ptr<MouseBackend> phoneControllers = phones->MakeBackend();
            phoneSource = phoneControllers.get();
            inputManager->AddSource(std::move(phoneControllers));
        }
    }
    inputManager->SetSensitivity(DeviceSensitivity::Read(controllerSettings));
    AddBots(kitSettings.backend == "script");
    if (!inputManager->Init())
    {
        return Fail("Error: Couldn't initialize InputManager!\n");
    }
    for (int n = 0; n < startingBots; ++n)
    {
        bots->Add();
    }
    // A room that cannot open says why; the game goes on without it.
    if (openPhonesNow)
    {
        PhoneCorner::Open(*phones, std::cout);
    }

    const sf::View view(sf::FloatRect(0.0f, 0.0f, ViewWidth, ViewHeight));
    IniSection windowSettings = playerSettings.Read(SettingsName).Section("Window");
    windowOverrides.ApplyTo(windowSettings);
    window = OpenWindow(windowSettings);
    if (!window)
    {
        return Fail("Error: Couldn't initalize RenderWindow!\n");
    }
    window->setView(view);
    window->setMouseCursorVisible(false);

    if (!ContentManager::CheckTextureSize(sf::Texture::getMaximumSize()))
    {
        return StartupFailed;
    }

    LoadContent(*contentManager, *window);
    return 0;
}

float Application::SavedMusicVolume(IniFile settings)
{
    return ReadFloat(settings.Section("Sound").Value("MusicVolume"))
        .value_or(StateManager::StartingMusicVolume);
}

bool Application::RecordsReplays(IniFile settings)
{
    return ReadFloat(settings.Section("Match").Value("Replays")).value_or(1.0f) != 0.0f;
}

void Application::SaveMusicVolume(float volume) const
{
    std::ostringstream text;
    text << volume;
    playerSettings.Save(SettingsName, "Sound", "MusicVolume", text.str());
}

void Application::AddBots(bool replay)
{
    BotSettings settings =
        BotSettings::Read(playerSettings.Read(BotSettings::SettingsName), std::cout);
    // A replayed script must come out the same however long the menu waits: no demo then.
    if (replay)
    {
        settings.demoBots = 0;
    }
    bots = std::make_unique<BotTeam>(*inputManager, std::move(settings), std::random_device{}());
}

bool Application::MakePhoneRoom()
{
    if (phoneRoom == Phones::None)
    {
        return false;
    }
    PhoneRoom::Settings settings = PhoneRoom::ReadSettings(playerSettings.Read(SettingsName));
    settings.openAtStart = settings.openAtStart || phoneRoom == Phones::OpenAtStart;
    // The page's files lie in the game folder, the working directory.
    std::error_code error;
    const std::filesystem::path pageFolder = std::filesystem::absolute("Phone", error);
    phones = std::make_unique<PhoneRoom>(settings, pageFolder.string());
    return settings.openAtStart;
}

void Application::ShutDown()
{
    // Every phone hears the game is gone before anything else goes.
    if (phones)
    {
        phones->Close();
    }
    bots.reset();
    shelf.reset();
    inputManager.reset();
    phones.reset();
    phoneSource = nullptr;
    contentManager.reset();
    window.reset();
}
