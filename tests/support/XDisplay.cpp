#include "support/XDisplay.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>
#include <thread>

XDisplay::XDisplay() : display(XOpenDisplay(nullptr)) {}

XDisplay::~XDisplay()
{
    if (display)
    {
        XCloseDisplay(display);
    }
}

Window XDisplay::FindWindow(Window parent, const std::string& title)
{
    Window root = 0;
    Window parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
    {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
    {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name)
        {
            if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
            {
                found = children[i];
            }
            XFree(name);
        }
        if (found == 0)
        {
            found = FindWindow(children[i], title);
        }
    }
    if (children)
    {
        XFree(children);
    }
    return found;
}

Window XDisplay::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (Window window = FindWindow(DefaultRootWindow(display), title))
        {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

void XDisplay::Size(Window window, unsigned& width, unsigned& height)
{
    XWindowAttributes attributes;
    width = height = 0;
    if (XGetWindowAttributes(display, window, &attributes))
    {
        width = static_cast<unsigned>(attributes.width);
        height = static_cast<unsigned>(attributes.height);
    }
}

bool XDisplay::Pixel(Window window, int x, int y, unsigned long& rgb)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
    {
        return false;
    }
    rgb = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
}

void XDisplay::TapKey(Window window, unsigned long keysym)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

bool CloseTo(unsigned long rgb, unsigned char r, unsigned char g, unsigned char b, int tolerance)
{
    const int red = static_cast<int>((rgb >> 16) & 0xFF);
    const int green = static_cast<int>((rgb >> 8) & 0xFF);
    const int blue = static_cast<int>(rgb & 0xFF);
    return std::abs(red - r) <= tolerance && std::abs(green - g) <= tolerance &&
           std::abs(blue - b) <= tolerance;
}
