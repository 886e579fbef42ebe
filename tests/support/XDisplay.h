#pragma once

#include <SFML/Graphics/Image.hpp>
#include <chrono>
#include <ostream>
#include <string>

// The test's own connection to the X display the game runs on: finds the game's
// window, reads its pixels and types on its keyboard.
// X window ids, kept apart from Xlib's headers, whose macros clash with the test framework.
using WindowId = unsigned long;
struct _XDisplay;

// The X keysyms of the Escape key and of the keypad's plus and minus.
constexpr unsigned long EscapeKeysym = 0xff1b;
constexpr unsigned long KeypadPlusKeysym = 0xffab;
constexpr unsigned long KeypadMinusKeysym = 0xffad;

// A window's size in pixels, compared whole in the tests.
struct WindowSize
{
    unsigned width = 0;
    unsigned height = 0;

    bool operator==(const WindowSize& other) const
    {
        return width == other.width && height == other.height;
    }
};

inline std::ostream& operator<<(std::ostream& out, const WindowSize& size)
{
    return out << size.width << " x " << size.height;
}

class XDisplay
{
public:
    XDisplay();
    // A connection to the named display rather than to the one DISPLAY names.
    explicit XDisplay(const std::string& name);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool IsOpen() const { return display != nullptr; }

    // The first mapped top-level window with this title, waiting up to `timeout`; 0 if none.
    WindowId WaitForWindow(const std::string& title, std::chrono::milliseconds timeout);

    // The size of a window, or 0 x 0 when it is gone.
    WindowSize Size(WindowId window);
    // Waits up to `timeout` for the start menu's yard floor in the middle of the game's
    // window (the field scaled to any size): the content has loaded and the menu runs.
    bool ShowsMenu(WindowId window, std::chrono::milliseconds timeout);

    // Whether the window asks the window manager for a frame; a borderless window asks
    // for no decorations in its _MOTIF_WM_HINTS.
    bool WantsFrame(WindowId window);

    // The colour of one pixel of a window.
    bool Pixel(WindowId window, int x, int y, unsigned long& rgb);

    // The window's picture as far as it lies on the screen (the rest stays black).
    bool Capture(WindowId window, sf::Image& picture);
    // Presses and releases a key, with the keyboard focus given to `window` first.
    void TapKey(WindowId window, unsigned long keysym);

    // Puts the pointer at (x, y) of the window.
    void MovePointer(WindowId window, int x, int y);
    // Where the pointer is, relative to the window's top left corner.
    bool PointerPosition(WindowId window, int& x, int& y);

private:
    WindowId FindWindow(WindowId parent, const std::string& title);

    _XDisplay* display = nullptr;
};

// True when two 0xRRGGBB colours differ by at most `tolerance` in every channel.
bool CloseTo(unsigned long rgb, unsigned char r, unsigned char g, unsigned char b,
             int tolerance = 8);
