/*
 * Turns drawn frames into fixed steps of the running state. Run waits for the pacer, lets
 * BeginFrame switch states, measures the frame and hands it to PlayFrame, which takes the steps
 * due, draws once and then handles the window's events. Step skips the wait and gets its time from
 * the caller, and RunSteps takes steps alone. A requested state rests in pendingState until a
 * frame or step begins. The times in `now`, frameStart and the pacer must come from one clock,
 * which SetFrameLimit sees to.
 */
#include "state/StateManager.h"

#include "input/InputManager.h"
#include "world/EntityManager.h"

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
        const bool realTime = fixedFrameTime <= 0.0f;
        if (!BeginFrame(realTime))
        {
            window.close();
            break;
        }
        // The moment is read after BeginFrame, because a switch there sets frameStart anew; the
        // measured time then leaves the switch out.
        const FramePacer::Time moment = now();
        const float measured = MeasureFrame(moment);
        PlayFrame(realTime ? measured : fixedFrameTime, moment);
    }
    if (currentState)
    {
        currentState->Shutdown();
        currentState.reset();
    }
}

void StateManager::SetFrameLimit(unsigned framesPerSecond, FramePacer::Timing timing)
{
    // The division is in whole nanoseconds: 60 frames a second give 16666666 ns. Zero is handled
    // apart, as it cannot be divided by.
    const FramePacer::Time frameLength =
        framesPerSecond > 0 ? FramePacer::Time(std::chrono::seconds(1)) / framesPerSecond
                            : FramePacer::Time::zero();
    now = timing.now;
    // frameStart is taken again from the new clock, or the next MeasureFrame would subtract
    // moments of two different clocks.
    frameStart = now();
    pacer = FramePacer(frameLength, std::move(timing));
}

bool StateManager::Step(float chosenFrameTime)
{
    if (!BeginFrame(false))
    {
        return false;
    }
    const FramePacer::Time moment = now();
    // The length is not used, but measuring moves frameStart on, so a later frame in real time
    // does not count this one as well.
    MeasureFrame(moment);
    PlayFrame(chosenFrameTime, moment);
    return true;
}

bool StateManager::RunSteps(unsigned count)
{
    for (unsigned step = 0; step < count; ++step)
    {
        // Every step passes as the first and only one of its frame, ending now. The step clock is
        // not advanced, so no real time is used up.
        if (!PlayStep(now(), 0, 1))
        {
            return false;
        }
    }
    return true;
}

bool StateManager::BeginFrame(bool realTime)
{
    if (pendingState)
    {
        SwitchToPendingState();
        // A frame in real time comes right after the switch: it takes one step at once, and
        // with half a step in hand the frames that follow about a step apart take one each,
        // however their lengths jitter. Chosen frame times count from nothing.
        steps.Restart(realTime ? StepClock::StepLength * 1.5f : 0.0f);
    }
    return currentState != nullptr;
}

float StateManager::MeasureFrame(FramePacer::Time moment)
{
    const std::chrono::duration<float, std::milli> length = moment - frameStart;
    frameStart = moment;
    return length.count();
}

void StateManager::PlayFrame(float time, FramePacer::Time moment)
{
    frameTime = time;
    // None may be due, as when the game is paused; the frame is still drawn and its events
    // handled.
    const unsigned due = steps.Advance(time);
    for (unsigned step = 0; step < due; ++step)
    {
        const std::chrono::duration<float, std::milli> after(steps.TimeAfterStep(step));
        // Steps of one frame are given their own end moments, counted back from the frame's, so
        // that the input can be shared out among them.
        if (!PlayStep(moment - std::chrono::duration_cast<FramePacer::Time>(after), step, due))
        {
            // Without a state there is nothing to draw, and the Draw below would go through a null
            // pointer.
            return;
        }
    }
    currentState->Draw(frameTime);
    if (firstFrameOfState && stateShown)
    {
        stateShown();
    }
    // Cleared even when nobody listens, so a listener set later is not called for a state long on
    // screen.
    firstFrameOfState = false;
    HandleEvents();
}

bool StateManager::PlayStep(FramePacer::Time end, unsigned step, unsigned stepsInFrame)
{
    // A state requested during an earlier step of this frame takes over here, and the remaining
    // steps of the frame are its own.
    if (pendingState)
    {
        SwitchToPendingState();
    }
    if (!currentState)
    {
        return false;
    }
    // The input must be set to this step before Update, which reads it, and the entities end their
    // step after Update has run.
    inputManager.BeginStep(end, step, stepsInFrame);
    currentState->Update(StepClock::StepLength);
    if (EntityManager* entities = currentState->GetEntityManager())
    {
        entities->EndStep();
    }
    return true;
}

void StateManager::SwitchToPendingState()
{
    // The successor's Init runs while its predecessor still exists, so it can take
    // over what the predecessor made (the match copies the menu's robots).
    std::unique_ptr<BaseState> next = std::move(pendingState);
    // pendingState was emptied by the move, so a state requested from within this Init stays
    // pending instead of being overwritten.
    next->Initialize(this, &window, &contentManager, &inputManager);
    if (currentState)
    {
        // The predecessor is shut down and destroyed before currentState names the successor, so
        // until then GetCurrentState still gives the old one.
        currentState->Shutdown();
        currentState.reset();
    }
    // The time the switch took is not the players' time.
    frameStart = now();
    currentState = std::move(next);
    firstFrameOfState = true;
    steps.SetSpeed(1);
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
    // The cursor is put back to the middle after every frame's events, so that it does not run out
    // of the window; in one of 1280 by 720 that is 640, 360. An event may just have closed the
    // window, hence the second check.
    if (mouseCaptured && window.isOpen())
    {
        const sf::Vector2u size = window.getSize();
        sf::Mouse::setPosition(
            sf::Vector2i(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2)), window);
    }
}

// The window's own keys act first, then the state gets the same event, including those already
// acted on here.
void StateManager::HandleEvent(const sf::Event& event)
{
    switch (event.type)
    {
    case sf::Event::Closed:
        window.close();
        break;
    case sf::Event::KeyPressed:
        // When the state owns Escape, no branch below matches it either, and the key simply
        // reaches the state at the end.
        if (event.key.code == sf::Keyboard::Escape && !(currentState && currentState->OwnsEscape()))
        {
            window.close();
        }
        else if (event.key.code == sf::Keyboard::Q)
        {
            // Holding Q frees the cursor, and letting go captures it again.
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
    // The listener hears of real changes: from 98 a step up gives 100 and is told, while another
    // at 100 is clamped back to 100 and is not.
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
