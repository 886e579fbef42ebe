#include "state/StateManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Mouse.hpp>
#include <algorithm>
#include <vector>

StateManager::StateManager(sf::RenderWindow& renderWindow, ContentManager& content,
                           InputManager& input)
    : window(renderWindow), contentManager(content), inputManager(input)
{
}

StateManager::~StateManager()
{
    if (currentState)
    {
        currentState->Shutdown();
    }
}

void StateManager::Run()
{
    while (window.isOpen())
    {
        pacer.WaitForFrame();
        if (!BeginFrame())
        {
            window.close();
            break;
        }
        const float measured = frameClock.restart().asSeconds() * 1000.0f;
        PlayFrame(fixedFrameTime > 0.0f ? fixedFrameTime : measured);
    }
    if (currentState)
    {
        currentState->Shutdown();
        currentState.reset();
    }
}

void StateManager::SetFrameLimit(unsigned framesPerSecond, FramePacer::Timing timing)
{
    const FramePacer::Time frameLength =
        framesPerSecond > 0 ? FramePacer::Time(std::chrono::seconds(1)) / framesPerSecond
                            : FramePacer::Time::zero();
    pacer = FramePacer(frameLength, std::move(timing));
}

bool StateManager::Step(float chosenFrameTime)
{
    if (!BeginFrame())
    {
        return false;
    }
    PlayFrame(chosenFrameTime);
    return true;
}

bool StateManager::BeginFrame()
{
    if (pendingState)
    {
        SwitchToPendingState();
    }
    return currentState != nullptr;
}

void StateManager::PlayFrame(float time)
{
    frameTime = time;
    // A state that asks for its successor is not updated again.
    for (unsigned update = 0; update < speed && (update == 0 || !pendingState); ++update)
    {
        currentState->Update(frameTime);
    }
    currentState->Draw(frameTime);
    if (firstFrameOfState && stateShown)
    {
        stateShown();
    }
    firstFrameOfState = false;
    HandleEvents();
}

void StateManager::SwitchToPendingState()
{
    // The successor's Init runs while its predecessor still exists, so it can take
    // over what the predecessor made (the match copies the menu's robots).
    std::unique_ptr<BaseState> next = std::move(pendingState);
    next->Initialize(this, &window, &contentManager, &inputManager);
    if (currentState)
    {
        currentState->Shutdown();
        currentState.reset();
    }
    frameClock.restart();
    currentState = std::move(next);
    firstFrameOfState = true;
    speed = 1;
}

void StateManager::HandleEvents()
{
    // Everything already queued is handled, even after one of the events closed the
    // window (SFML stops handing out events once the window is closed).
    std::vector<sf::Event> events;
    sf::Event event;
    while (window.pollEvent(event))
    {
        events.push_back(event);
    }
    for (const sf::Event& queued : events)
    {
        HandleEvent(queued);
    }
    if (mouseCaptured && window.isOpen())
    {
        const sf::Vector2u size = window.getSize();
        sf::Mouse::setPosition(
            sf::Vector2i(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2)), window);
    }
}

void StateManager::HandleEvent(const sf::Event& event)
{
    switch (event.type)
    {
    case sf::Event::Closed:
        window.close();
        break;
    case sf::Event::KeyPressed:
        if (event.key.code == sf::Keyboard::Escape && !(currentState && currentState->OwnsEscape()))
        {
            window.close();
        }
        else if (event.key.code == sf::Keyboard::Q)
        {
            SetMouseCaptured(false);
        }
        else if (event.key.code == sf::Keyboard::Add)
        {
            ChangeMusicVolume(5.0f);
        }
        else if (event.key.code == sf::Keyboard::Subtract)
        {
            ChangeMusicVolume(-5.0f);
        }
        break;
    case sf::Event::KeyReleased:
        if (event.key.code == sf::Keyboard::Q)
        {
            SetMouseCaptured(true);
        }
        break;
    case sf::Event::LostFocus:
        SetMouseCaptured(false);
        break;
    case sf::Event::GainedFocus:
        SetMouseCaptured(true);
        break;
    default:
        break;
    }
    if (currentState)
    {
        currentState->HandleEvent(event);
    }
}

void StateManager::SetMusicVolume(float volume)
{
    musicVolume = std::clamp(volume, 0.0f, 100.0f);
}

void StateManager::ChangeMusicVolume(float change)
{
    const float before = musicVolume;
    SetMusicVolume(musicVolume + change);
    if (musicVolume != before && musicVolumeChanged)
    {
        musicVolumeChanged(musicVolume);
    }
}

void StateManager::SetMouseCaptured(bool captured)
{
    mouseCaptured = captured;
    window.setMouseCursorVisible(!captured);
}

void StateManager::RequestStartState()
{
    if (makeStartState)
    {
        RequestState(makeStartState());
    }
}
