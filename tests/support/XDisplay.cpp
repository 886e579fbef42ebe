#include "support/XDisplay.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{
// A window can go at any moment, when the game under test ends or crashes: asking about it
// then is an ordinary failure the callers see in their results, not a reason to end the test
// program, as Xlib's own handler would.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// X's extension library keeps a process-wide record per extension with one entry per open
// display, and parts of it are read and changed outside Xlib's own locks (which Xlib turns
// on by itself): the record is made on the extension's first use, a display's entry is
// added there and removed and freed when the display closes, and a look-up goes through a
// cache of the last entry found. Rounds played side by side open displays, tap keys and
// close them from several threads at once, so every call that reaches those records holds
// this one lock. Asking for the test extension as each display opens makes its entry there
// and then.
std::mutex& ExtensionRecords()
{
    static std::mutex records;
    return records;
}

Display* Open(const char* name)
{
    const std::lock_guard<std::mutex> lock(ExtensionRecords());
    XSetErrorHandler(IgnoreErrors);
    Display* display = XOpenDisplay(name);
    if (display)
    {
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        XTestQueryExtension(display, &event, &error, &major, &minor);
    }
    return display;
}
} // namespace

// A null name makes Xlib take the display from the DISPLAY variable.
XDisplay::XDisplay() : display(Open(nullptr)) {}

XDisplay::XDisplay(const std::string& name) : display(Open(name.c_str())) {}

XDisplay::~XDisplay()
{
    if (display)
    {
        const std::lock_guard<std::mutex> lock(ExtensionRecords());
        XCloseDisplay(display);
    }
}

// Searches depth first, testing each child before its own subtree, and stops at the first match.
// Going below the top level finds a window that a window manager has wrapped in a frame. A parent
// that is already gone gives 0, and the search goes on with its siblings.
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
            // The title is compared first, so the server is asked for attributes only for a window
            // whose name fits. An unmapped window of that name is passed over.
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
        // The clock is checked before each look, so a timeout of zero returns 0 without searching.
        if (Window window = FindWindow(DefaultRootWindow(display), title))
        {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

WindowSize XDisplay::Size(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
    {
        return {};
    }
    return {static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height)};
}

bool XDisplay::ShowsMenu(Window window, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        // Asked anew each round, since the window may change size while it loads. In a 1920 x 1080
        // window the sampled point is (960, 600).
        const WindowSize size = Size(window);
        unsigned long rgb = 0;
        if (Pixel(window, static_cast<int>(size.width / 2), static_cast<int>(size.height * 5 / 9),
                  rgb) &&
            CloseTo(rgb, 44, 52, 72))
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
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

bool XDisplay::Capture(Window window, sf::Image& picture)
{
    XWindowAttributes attributes;
    Window child = 0;
    int screenX = 0;
    int screenY = 0;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &screenX,
                               &screenY, &child))
    {
        return false;
    }
    // X refuses to read the parts of a window that hang off the screen.
    const int width =
        std::min(attributes.width, DisplayWidth(display, DefaultScreen(display)) - screenX);
    // Cuts off what lies beyond the right and bottom screen edges: a window 800 wide at x 1500 on
    // a screen 1920 wide is read for 420 columns.
    const int height =
        std::min(attributes.height, DisplayHeight(display, DefaultScreen(display)) - screenY);
    if (width <= 0 || height <= 0)
    {
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
    {
        return false;
    }
    // Takes the window's full size, not the readable part, so picture coordinates equal window
    // coordinates.
    picture.create(static_cast<unsigned>(attributes.width),
                   static_cast<unsigned>(attributes.height), sf::Color::Black);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const unsigned long rgb = XGetPixel(image, x, y);
            picture.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                             sf::Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        }
    }
    XDestroyImage(image);
    return true;
}

bool XDisplay::WantsFrame(Window window)
{
    // The hints are five longs: flags, functions, decorations, input mode, state.
    constexpr unsigned long DecorationsFlag = 1UL << 1;
    const Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool frame = true;
    if (XGetWindowProperty(display, window, hintsAtom, 0, 5, False, AnyPropertyType, &type, &format,
                           &count, &remaining, &data) == Success &&
        data && format == 32 && count >= 3)
    {
        // Xlib hands over format 32 data as an array of longs, even where a long has 64 bits, so
        // the pointer type must not be a 32-bit one.
        const auto* hints = reinterpret_cast<const unsigned long*>(data);
        // A frame is refused only when the flag says the decorations field counts and that field
        // is 0, as with flags 2 and decorations 0. A window without the property keeps the
        // default, true.
        frame = !(hints[0] & DecorationsFlag) || hints[2] != 0;
    }
    if (data)
    {
        XFree(data);
    }
    return frame;
}

void XDisplay::TapKey(Window window, unsigned long keysym)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, keysym);
    const std::lock_guard<std::mutex> lock(ExtensionRecords());
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

void XDisplay::MovePointer(Window window, int x, int y)
{
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
}

bool XDisplay::PointerPosition(Window window, int& x, int& y)
{
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    unsigned buttons = 0;
    return XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
}

bool CloseTo(unsigned long rgb, unsigned char r, unsigned char g, unsigned char b, int tolerance)
{
    // The channels are made int because a subtraction in unsigned long would wrap instead of going
    // negative. The colour 0x2C3448 splits into 44, 52 and 72. With a tolerance of 8, a red of 52
    // still matches 44 and one of 53 does not.
    const int red = static_cast<int>((rgb >> 16) & 0xFF);
    const int green = static_cast<int>((rgb >> 8) & 0xFF);
    const int blue = static_cast<int>(rgb & 0xFF);
    return std::abs(red - r) <= tolerance && std::abs(green - g) <= tolerance &&
           std::abs(blue - b) <= tolerance;
}
