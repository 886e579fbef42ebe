#pragma once

#include "state/BaseState.h"
#include "state/FramePacer.h"
#include "state/StepClock.h"

#include <SFML/Window/Event.hpp>
#include <functional>
#include <memory>

namespace sf
{
class RenderWindow;
}
class ContentManager;
class InputManager;

// Runs the game's one loop: the rules advance in fixed steps of StepClock::StepLength (a
// state's Update(StepLength) is one step), as many as the drawn frame's real time makes due,
// and each drawn frame then draws the running state once and handles the master keys of the
// window. A requested state is switched to at the start of a step.
class StateManager
{
public:
    using StateFactory = std::function<std::unique_ptr<BaseState>()>;

    StateManager(sf::RenderWindow& window, ContentManager& contentManager,
                 InputManager& inputManager);
    ~StateManager();
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    // The frame loop; returns once the window is closed and the last state is gone. Each
    // frame waits for its start first, then takes the steps due (each reads the
    // controllers), draws and presents.
    void Run();
    // Makes Run start its frames no more often than `framesPerSecond` a second, on a steady
    // schedule kept with `timing`, whose clock also measures the frames; 0 starts them back
    // to back.
    void SetFrameLimit(unsigned framesPerSecond,
                       FramePacer::Timing timing = FramePacer::SystemTiming());
    // Makes Run count every drawn frame as this many milliseconds of real time, however long
    // it really took, for replays that must come out the same on a slow machine: 10 is one
    // step a frame. 0 measures the real time.
    void SetFixedFrameTime(float time) { fixedFrameTime = time; }
    // One drawn frame of the loop that counts as `chosenFrameTime` ms of real time, for
    // drivers that keep their own time. False, with nothing done, when there is no state.
    bool Step(float chosenFrameTime);
    // `count` steps exactly as a drawn frame takes them, without drawing or window events,
    // as fast as the machine allows. False, once there is no state to run.
    bool RunSteps(unsigned count);
    // Steps per step length of real time: 0 pauses (the state is still drawn and has its
    // window events), 1 is normal, 4 plays four times as fast. A new state starts at 1.
    void SetSpeed(unsigned stepsPerStep) { steps.SetSpeed(stepsPerStep); }

    // Makes `state` the successor, switched to at the start of the next frame. A
    // successor requested earlier and not yet switched to is discarded.
    void RequestState(std::unique_ptr<BaseState> state) { pendingState = std::move(state); }
    // The state the game opens in and goes back to after a match: the application names
    // it, so that the match returns to the start menu without knowing it.
    void SetStartState(StateFactory factory) { makeStartState = std::move(factory); }
    // Requests a fresh start state; none is requested while no start state is named.
    void RequestStartState();

    // Handles one window event: quitting, cursor capture, music volume; then the running
    // state has it.
    void HandleEvent(const sf::Event& event);

    // The music volume of a game whose player has not chosen one.
    static constexpr float StartingMusicVolume = 30.0f;
    float GetMusicVolume() const { return musicVolume; }
    // Sets the music volume, kept within 0-100 (the one the player chose last time).
    void SetMusicVolume(float volume);
    // Tells `listener` the new volume whenever the player changes it with the keypad keys.
    void OnMusicVolumeChange(std::function<void(float)> listener)
    {
        musicVolumeChanged = std::move(listener);
    }
    // Calls `listener` once the first frame of each new state has been shown, when what its
    // predecessor let go of has been freed.
    void OnStateShown(std::function<void()> listener) { stateShown = std::move(listener); }
    // The real time the last drawn frame counted as, in ms.
    float GetFrameTime() const { return frameTime; }
    bool IsMouseCaptured() const { return mouseCaptured; }
    bool HasPendingState() const { return pendingState != nullptr; }
    BaseState* GetCurrentState() const { return currentState.get(); }

private:
    // Switches to a requested successor; true when a state runs afterwards.
    bool BeginFrame(bool realTime);
    void PlayFrame(float time, FramePacer::Time moment);
    // One step ending at `end`; false when no state is left to take it.
    bool PlayStep(FramePacer::Time end, unsigned step, unsigned stepsInFrame);
    // The real time since the last frame began (or a state took over), in ms.
    float MeasureFrame(FramePacer::Time now);
    void SwitchToPendingState();
    void HandleEvents();
    void ChangeMusicVolume(float change);
    void SetMouseCaptured(bool captured);

    float musicVolume = StartingMusicVolume;
    std::function<void(float)> musicVolumeChanged;
    std::function<void()> stateShown;
    bool firstFrameOfState = false;
    float frameTime = 0.0f;
    float fixedFrameTime = 0.0f;
    bool mouseCaptured = true;
    StateFactory makeStartState;
    std::unique_ptr<BaseState> pendingState;
    std::unique_ptr<BaseState> currentState;
    FramePacer pacer{FramePacer::Time::zero()};
    std::function<FramePacer::Time()> now = FramePacer::SystemTiming().now;
    FramePacer::Time frameStart = now();
    StepClock steps;
    sf::RenderWindow& window;
    ContentManager& contentManager;
    InputManager& inputManager;
};
