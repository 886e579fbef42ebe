#pragma once

#include <string>
#include <vector>

// Xlib's display, kept apart from Xlib's headers, whose macros clash with the test framework.
struct _XDisplay;

// Independent virtual mice on the X display DISPLAY names when they are made, for tests
// that need more than one mouse. Each mouse is a master pointer of its own, made with the xinput
// program; it is moved and clicked through XTEST on that master's XTEST slave, which is
// the device an input backend lists (see Name). The mice are removed with the object.
class VirtualMice
{
public:
    // Makes `count` mice, whose masters are called prefix0, prefix1, ... These names must
    // not be in use on the display yet.
    explicit VirtualMice(int count, const std::string& prefix = "p");
    ~VirtualMice();
    VirtualMice(const VirtualMice&) = delete;
    VirtualMice& operator=(const VirtualMice&) = delete;

    // True when every mouse was made and can be driven.
    bool Ready() const { return ready; }
    int Count() const;
    // The X device name of the mouse, e.g. "p0 XTEST pointer".
    std::string Name(int mouse) const;
    // The X device id of that device; 0 when it is not there.
    int XId(int mouse) const;

    // Moves the mouse by dx, dy device counts; they arrive unaccelerated in raw events.
    void Move(int mouse, int dx, int dy);
    // Presses or releases an X button: 1 left, 2 middle, 3 right, 4/5 wheel up/down,
    // 6/7 wheel left/right, 8/9 back/forward.
    void Press(int mouse, int button);
    void Release(int mouse, int button);
    // Removes the mouse from the display, as pulling its plug would; it cannot be
    // driven afterwards.
    void Unplug(int mouse);

private:
    struct Mouse;

    bool Add(const std::string& master);
    Mouse* Plugged(int mouse);
    void Button(int mouse, int button, bool pressed);

    _XDisplay* display = nullptr;
    std::vector<Mouse> mice;
    bool ready = false;
};

// The X server's own devices on the display DISPLAY names, which no VirtualMice made (the
// server keeps its virtual mice from being switched off).
// The X device id of the device with this exact name; 0 when there is none.
int XDeviceId(const std::string& name);
// Switches the device off or on again (xinput disable / enable), as a player can; whether
// it worked.
bool SetXDeviceEnabled(const std::string& name, bool enabled);
// Moves the pointer device by dx, dy counts through XTEST, as VirtualMice::Move does.
void MoveXDevice(const std::string& name, int dx, int dy);
