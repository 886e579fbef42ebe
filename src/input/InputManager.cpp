#include "input/InputManager.h"

#include <iostream>

namespace
{
// The sums run for hours and take whatever the devices report; they wrap around at
// the ends of the int range rather than overflow.
int WrappingAdd(int sum, int value)
{
    return static_cast<int>(static_cast<unsigned>(sum) + static_cast<unsigned>(value));
}
} // namespace

InputManager::InputManager(std::unique_ptr<MouseBackend> mouseKit) : kit(std::move(mouseKit)) {}

InputManager::~InputManager()
{
    Release();
}

void InputManager::Release()
{
    mice.clear();
    mouseCount = 0;
    if (kit)
    {
        kit->Quit();
    }
}

bool InputManager::Init()
{
    Release();
    if (!kit)
    {
        return false;
    }
    mouseCount = kit->Init();
    if (mouseCount < 1)
    {
        mouseCount = 0;
        return false;
    }
    std::cout << "Mouse Devices: \n";
    for (int number = 0; number < mouseCount; ++number)
    {
        auto mouse = std::make_unique<MouseState>(number, kit->DeviceName(number));
        std::cout << number << ": " << mouse->name << '\n';
        mice.emplace(number, std::move(mouse));
    }
    return true;
}

void InputManager::Update()
{
    if (!kit)
    {
        return;
    }
    MouseEvent event;
    while (kit->Poll(event))
    {
        const auto found = mice.find(event.device);
        if (found != mice.end() && found->second->connected)
        {
            Apply(event, *found->second);
        }
    }
}

MouseState* InputManager::GetMouse(int number)
{
    const auto found = mice.find(number);
    return found == mice.end() ? nullptr : found->second.get();
}

void InputManager::Apply(const MouseEvent& event, MouseState& mouse)
{
    mouse.previousX = mouse.x;
    mouse.previousY = mouse.y;
    mouse.previousWheel = mouse.wheel;
    mouse.previousLeft = mouse.left;
    mouse.previousRight = mouse.right;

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
            mouse.x = WrappingAdd(mouse.x, event.value);
        }
        else if (event.item == 1)
        {
            mouse.y = WrappingAdd(mouse.y, event.value);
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
        break;
    }
}
