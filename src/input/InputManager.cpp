/*
 * Merges the events of several mouse backends into one numbered set of controllers. Init numbers
 * the devices found; BeginStep then opens a time window, and Update passes events through Take and
 * Deliver to Apply, which changes the mouse state. Events later than the window are held back, and
 * motion without a time is spread over the frame's remaining steps. A controller's number is both
 * its key in mice and its index in controllers, so the two must grow together.
 */
#include "input/InputManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>

namespace
{
// The sums run for hours and take whatever the devices report; they wrap around at
// the ends of the int range rather than overflow.
int WrappingAdd(int sum, int value)
{
    // Adding as unsigned is defined to wrap, where signed overflow would be undefined behaviour.
    return static_cast<int>(static_cast<unsigned>(sum) + static_cast<unsigned>(value));
}

// The whole counts of a movement at a device's sensitivity; what is left of a count waits
// for the next movement, so that slow hands on a scaled-down mouse still move.
int Scaled(int counts, double& carry, double sensitivity)
{
    if (sensitivity == 1.0)
    {
        return counts;
    }
    // At a sensitivity of 0.4, single counts give 0.4, 0.8 and then 1.2: the third yields one
    // count and leaves 0.2. Truncation works towards zero, so leftward and rightward motion behave
    // alike.
    const double exact = static_cast<double>(counts) * sensitivity + carry;
    // The clamp keeps the cast to int defined; what exceeds the range stays in the carry and comes
    // out with later movements.
    const double whole =
        std::clamp(std::trunc(exact), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    carry = exact - whole;
    return static_cast<int>(whole);
}
} // namespace

InputManager::InputManager(std::unique_ptr<MouseBackend> mouseKit)
{
    AddSource(std::move(mouseKit));
}

InputManager::~InputManager()
{
    Release();
}

void InputManager::AddSource(std::unique_ptr<MouseBackend> source)
{
    // A null source is dropped here, so the other methods can use every entry of sources
    // unchecked.
    if (source)
    {
        sources.push_back(std::move(source));
    }
}

void InputManager::SetSensitivity(DeviceSensitivity deviceSensitivity)
{
    // Kept for devices that connect later as well as applied to those already numbered. Carried
    // fractions are left as they are.
    sensitivity = std::move(deviceSensitivity);
    for (const auto& [number, mouse] : mice)
    {
        controllers[static_cast<std::size_t>(number)].sensitivity = sensitivity.For(mouse->name);
    }
}

// Forgets the controllers and all pending events but keeps the sources, so that Init can start
// them again.
void InputManager::Release()
{
    mice.clear();
    controllers.clear();
    numbers.clear();
    queues.clear();
    laterShares.clear();
    mouseCount = 0;
    for (const auto& source : sources)
    {
        source->Quit();
    }
}

bool InputManager::Init()
{
    // Starting from nothing makes numbering begin at 0 again and closes whatever an earlier Init
    // opened.
    Release();
    numbers.resize(sources.size());
    for (std::size_t source = 0; source < sources.size(); ++source)
    {
        const int count = sources[source]->Init();
        for (int device = 0; device < count; ++device)
        {
            AddController(source, device);
        }
    }
    if (mouseCount < 1)
    {
        return false;
    }
    std::cout << "Mouse Devices: \n";
    for (const auto& [number, mouse] : mice)
    {
        std::cout << number << ": " << mouse->name << '\n';
    }
    return true;
}

int InputManager::AddController(std::size_t source, int device)
{
    // The old count is the new number and equals the index that push_back gives in controllers.
    // Numbers are not reused before Release.
    const int number = mouseCount++;
    auto mouse = std::make_unique<MouseState>(number, sources[source]->DeviceName(device));
    controllers.push_back(Controller{sensitivity.For(mouse->name)});
    mice.emplace(number, std::move(mouse));
    std::vector<int>& numbersOfSource = numbers[source];
    const auto slot = static_cast<std::size_t>(device);
    if (numbersOfSource.size() <= slot)
    {
        // Device ids may arrive with gaps; -1 marks those that have no number.
        numbersOfSource.resize(slot + 1, -1);
    }
    numbersOfSource[slot] = number;
    return number;
}

void InputManager::Arrive(std::size_t source, int device)
{
    const std::vector<int>& known = numbers[source];
    // An id that already has a number does not get a second one.
    if (device < 0 || (static_cast<std::size_t>(device) < known.size() &&
                       known[static_cast<std::size_t>(device)] >= 0))
    {
        return;
    }
    const int number = AddController(source, device);
    std::cout << "Connected: " << number << ": " << mice[number]->name << '\n' << std::flush;
}

// The serial goes on rising across frames, so a later share can name the step it is meant for. If
// a frame planned serials 10 to 13 but ran only 10 and 11, the next frame starts at 12 and the
// share meant for 13 is pulled forward to 12.
void InputManager::BeginStep(EventTime end, unsigned step, unsigned stepsInFrame)
{
    const unsigned long long serial = currentStep ? currentStep->serial + 1 : 0;
    // Counting at least step + 1 steps keeps the subtraction in Spread from falling below one.
    currentStep = StepWindow{end, step, std::max(stepsInFrame, step + 1), serial};
    if (step == 0)
    {
        // A new frame: shares of the last one that no step read are due now.
        for (LaterShare& share : laterShares)
        {
            share.serial = std::min(share.serial, serial);
        }
    }
}

void InputManager::Update()
{
    queues.resize(sources.size());
    // Shares from earlier steps go first, ahead of the events read now.
    ApplyDueShares();
    // A source added after Init has no entry in numbers yet, so it is not polled until the next
    // Init.
    for (std::size_t source = 0; source < sources.size() && source < numbers.size(); ++source)
    {
        ReadSource(source);
    }
}

void InputManager::ReadSource(std::size_t source)
{
    SourceQueue& queue = queues[source];
    // An event already polled cannot be put back, so the one that came too early waits here. It
    // must be taken before polling again, or the source's events would change order.
    if (queue.held)
    {
        if (!Take(source, *queue.held))
        {
            return;
        }
        queue.held.reset();
    }
    MouseEvent event;
    while (sources[source]->Poll(event))
    {
        if (!Take(source, event))
        {
            queue.held = event;
            return;
        }
    }
}

// Without a step, or for a source paced by steps, events are delivered at once. Otherwise a timed
// event is refused, by returning false, when it lies after the step's end, and an untimed one is
// spread.
bool InputManager::Take(std::size_t source, const MouseEvent& event)
{
    if (!currentStep || sources[source]->PacedBySteps())
    {
        Deliver(source, event);
    }
    else if (event.time)
    {
        if (*event.time > currentStep->end)
        {
            return false;
        }
        Deliver(source, event);
    }
    else
    {
        Spread(source, event);
    }
    return true;
}

void InputManager::Spread(std::size_t source, const MouseEvent& event)
{
    // The steps left in this frame, the current one included.
    const long long steps = currentStep->stepsInFrame - currentStep->step;
    // Only relative motion can be divided; a button or a connection takes effect at once.
    if (event.kind != MouseEventKind::RelativeMotion || steps <= 1)
    {
        Deliver(source, event);
        return;
    }
    // Share n of the motion is value * (n + 1) / steps - value * n / steps: whole counts that
    // add up to the value.
    const long long value = event.value;
    for (long long share = 0; share < steps; ++share)
    {
        MouseEvent part = event;
        // A value of 5 over 3 steps gives 1, 2 and 2. A value of 1 over 4 gives 0, 0, 0 and 1, and
        // the zeros are skipped. The products are formed in long long, as they could overflow an
        // int.
        part.value = static_cast<int>(value * (share + 1) / steps - value * share / steps);
        if (part.value == 0)
        {
            continue;
        }
        if (share == 0)
        {
            Deliver(source, part);
        }
        else
        {
            laterShares.push_back(
                {currentStep->serial + static_cast<unsigned long long>(share), source, part});
        }
    }
}

void InputManager::ApplyDueShares()
{
    // Shares of one step come in the order of their events; shares of a frame that no step
    // read come now.
    std::stable_sort(laterShares.begin(), laterShares.end(),
                     [](const LaterShare& a, const LaterShare& b) { return a.serial < b.serial; });
    // With no step begun there is nothing to wait for, so every share is delivered.
    while (!laterShares.empty() &&
           (!currentStep || laterShares.front().serial <= currentStep->serial))
    {
        const LaterShare share = laterShares.front();
        laterShares.pop_front();
        Deliver(share.source, share.event);
    }
}

void InputManager::Deliver(std::size_t source, const MouseEvent& event)
{
    // Handled before the lookup, because a new device has no number yet. Other events from ids
    // without a number are dropped below.
    if (event.kind == MouseEventKind::Connect)
    {
        Arrive(source, event.device);
        return;
    }
    const std::vector<int>& known = numbers[source];
    const auto slot = static_cast<std::size_t>(event.device);
    if (event.device < 0 || slot >= known.size() || known[slot] < 0)
    {
        return;
    }
    MouseState& mouse = *mice[known[slot]];
    // After a disconnect, later events for that mouse are ignored, including shares still waiting.
    if (mouse.connected)
    {
        Apply(event, controllers[static_cast<std::size_t>(known[slot])], mouse);
    }
}

MouseState* InputManager::GetMouse(int number)
{
    const auto found = mice.find(number);
    return found == mice.end() ? nullptr : found->second.get();
}

const MouseState* InputManager::GetMouse(int number) const
{
    const auto found = mice.find(number);
    return found == mice.end() ? nullptr : found->second.get();
}

// Reading clears the flags, so several presses between two calls count as one.
std::vector<int> InputManager::TakeMiddlePresses()
{
    std::vector<int> pressed;
    for (std::size_t number = 0; number < controllers.size(); ++number)
    {
        if (controllers[number].middlePressed)
        {
            pressed.push_back(static_cast<int>(number));
            controllers[number].middlePressed = false;
        }
    }
    return pressed;
}

// Finds the source by address, not by name. The result is -1 for an unknown source, an id out of
// range or a gap in the ids.
int InputManager::NumberOf(const MouseBackend& source, int device) const
{
    for (std::size_t index = 0; index < sources.size() && index < numbers.size(); ++index)
    {
        const std::vector<int>& known = numbers[index];
        if (sources[index].get() == &source && device >= 0 &&
            static_cast<std::size_t>(device) < known.size())
        {
            return known[static_cast<std::size_t>(device)];
        }
    }
    return -1;
}

void InputManager::Apply(const MouseEvent& event, Controller& controller, MouseState& mouse)
{
    // A release does not clear the flag, so a quick press and release within one update still
    // shows up in TakeMiddlePresses.
    if (event.kind == MouseEventKind::Button && event.item == 2)
    {
        // Not part of the record, which goes on as for any other button: the match asks for
        // it on its own.
        controller.middlePressed = controller.middlePressed || event.value == 1;
    }
    int motion = 0;
    if (event.kind == MouseEventKind::RelativeMotion && (event.item == 0 || event.item == 1))
    {
        motion = Scaled(event.value, event.item == 0 ? controller.carryX : controller.carryY,
                        controller.sensitivity);
        // Leaving before the previous values are written keeps the last real change visible; the
        // fraction is already in the carry.
        if (motion == 0)
        {
            // Less than a count so far: as far as the game can tell, nothing moved.
            return;
        }
    }

    // The previous values are those before this event, not before the frame. All five are copied
    // whatever the kind, so after an event that changes none of them, previous and current are
    // equal.
    mouse.previousX = mouse.x;
    mouse.previousY = mouse.y;
    mouse.previousWheel = mouse.wheel;
    mouse.previousLeft = mouse.left;
    mouse.previousRight = mouse.right;

    // A button value other than 0 or 1 leaves the button as it was.
    const bool pressOrRelease = event.value == 0 || event.value == 1;
    switch (event.kind)
    {
    case MouseEventKind::Button:
        if (event.item == 0 && pressOrRelease)
        {
            mouse.left = event.value == 1;
        }
        else if (event.item == 1 && pressOrRelease)
        {
            mouse.right = event.value == 1;
        }
        break;
    case MouseEventKind::RelativeMotion:
        if (event.item == 0)
        {
            mouse.x = WrappingAdd(mouse.x, motion);
        }
        else if (event.item == 1)
        {
            mouse.y = WrappingAdd(mouse.y, motion);
        }
        break;
    case MouseEventKind::Scroll:
        if (event.item == 0)
        {
            mouse.wheel = WrappingAdd(mouse.wheel, event.value);
        }
        break;
    case MouseEventKind::Disconnect:
        mouse.connected = false;
        break;
    case MouseEventKind::AbsoluteMotion:
    case MouseEventKind::Connect:
        break;
    }
}
