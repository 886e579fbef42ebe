#pragma once

#include "input/DeviceSurvey.h"
#include "input/mousekit/EvdevMouseReader.h"
#include "input/mousekit/MouseBackend.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct udev;
struct udev_monitor;

// Reads every mouse through its own evdev node (/dev/input/eventN), which keeps the
// mice apart where the window system merges them into one pointer. udev names the
// nodes, at start and whenever a mouse is plugged in later. The nodes are only read,
// never grabbed, so the desktop pointer keeps working alongside the game. Reading them
// needs permission: the game's udev rule, or membership of the `input` group.
//
// A fast mouse sends 8,000 reports a second and the kernel keeps only a few hundred
// events per reader, so the nodes are read on a thread of the backend's own as soon as
// anything arrives; the main thread only takes the translated events in Poll.
class EvdevBackend : public MouseBackend
{
public:
    // Longest device name kept, in bytes; the kernel bounds it too, but a fake or
    // broken sysfs need not.
    static constexpr std::size_t MaxNameBytes = 255;
    static constexpr const char* DeviceFolder = "/dev/input";

    // A mouse whose descriptor was opened elsewhere.
    struct OpenedMouse
    {
        int descriptor = -1;
        std::string name;
    };

    // Finds the mice through udev and follows mice plugged in later.
    EvdevBackend();
    // Reads exactly these descriptors as mice 0 to n - 1 (the backend owns them from
    // now on); udev is not asked, so no mouse arrives later and a second Init finds none.
    explicit EvdevBackend(std::vector<OpenedMouse> descriptors);
    ~EvdevBackend() override;
    EvdevBackend(const EvdevBackend&) = delete;
    EvdevBackend& operator=(const EvdevBackend&) = delete;

    int Init() override;
    std::string DeviceName(int device) const override;
    bool Poll(MouseEvent& event) override;
    void Quit() override;
    std::string Diagnosis() const override;

    // Every mouse-like evdev node udev knows, and whether this player may read it.
    static DeviceSurvey Survey();

private:
    struct UdevRelease
    {
        void operator()(udev* context) const;
        void operator()(udev_monitor* monitor) const;
    };

    // What the reading thread hands to the main thread.
    struct Handover
    {
        mutable std::mutex lock;
        std::vector<MouseEvent> events;
        std::vector<std::string> names; // by mouse number; arrivals are added by the thread
        std::vector<std::string> notices;
    };

    void FindMice();
    void AdoptOpened();
    void OpenMouse(const std::string& node, const std::string& where, std::string name);
    bool StartReading();
    void StopReading();
    void Run();
    void Watch(const EvdevMouseReader& reader);
    void TakeUdevEvents(std::vector<MouseEvent>& arrived);
    void Arrive(const std::string& node, const std::string& where, std::string name,
                std::vector<MouseEvent>& arrived);
    void Hand(std::vector<MouseEvent>& events);

    std::vector<OpenedMouse> adopted;

    // Owned by the reading thread while it runs; by the main thread before and after.
    std::unique_ptr<udev, UdevRelease> context;
    std::unique_ptr<udev_monitor, UdevRelease> monitor;
    std::vector<std::unique_ptr<EvdevMouseReader>> readers; // by mouse number
    std::vector<std::string> places;                        // the sysfs path of each mouse
    std::set<std::string> refused;
    int epoll = -1;
    int stop = -1; // an eventfd: the reading thread ends when it is written

    Handover handover;
    std::thread thread;

    // Main thread only.
    std::vector<MouseEvent> taken;
    std::size_t next = 0;
    bool searched = false;
    int candidates = 0;
    int opened = 0; // mice read since Init

    bool permissionDenied = false;
    int lastOpenError = 0;
};
