#pragma once

#include "input/mousekit/MouseBackend.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// Reads every mouse through its own evdev node (/dev/input/eventN), which keeps the
// mice apart where the window system merges them into one pointer. The nodes are
// only read, never grabbed, so the desktop pointer keeps working alongside the game.
// Reading them needs permission, normally membership of the `input` group.
class EvdevBackend : public MouseBackend
{
public:
    // Longest device name kept, in bytes; the kernel bounds it too, but a fake or
    // broken sysfs need not.
    static constexpr std::size_t MaxNameBytes = 255;

    explicit EvdevBackend(std::string deviceRoot = "/dev/input",
                          std::string sysfsRoot = "/sys/class/input");
    ~EvdevBackend() override;
    EvdevBackend(const EvdevBackend&) = delete;
    EvdevBackend& operator=(const EvdevBackend&) = delete;

    int Init() override;
    std::string DeviceName(int device) const override;
    bool Poll(MouseEvent& event) override;
    void Quit() override;
    std::string Diagnosis() const override;

private:
    struct Mouse
    {
        int fd = -1; // -1 once the mouse is gone
        std::string name;
        std::vector<char> pending; // the start of a record a read cut short
        bool dropping = false;     // after SYN_DROPPED, until the next SYN_REPORT
    };

    void OpenMouse(const std::string& entry, std::string name);
    void ReadEvents(std::size_t device);
    void Consume(std::size_t device, const char* bytes, std::size_t size);
    void Translate(std::size_t device, unsigned type, unsigned code, int value);
    void Disconnect(std::size_t device);

    std::string deviceRoot;
    std::string sysfsRoot;
    std::vector<Mouse> mice;
    std::deque<MouseEvent> queue;
    bool searched = false;
    int candidates = 0;
    bool permissionDenied = false;
    int lastOpenError = 0;
};
