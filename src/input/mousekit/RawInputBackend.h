#pragma once

#include "input/DeviceSurvey.h"
#include "input/mousekit/MouseBackend.h"
#include "input/mousekit/RawInputTranslator.h"
#include "input/mousekit/TickTimeline.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// Windows' window handle, kept opaque so that windows.h stays out of the game's code.
struct HWND__;

// Reads every mouse of a Windows machine separately through Raw Input. The mice's records
// go to a hidden message-only window of the kit's own, made on the thread that starts the
// kit (the main thread) and registered as an input sink, so they keep coming while the
// game's window is not focused. Its messages are handled during the poll; when the game's
// own event loop dispatches them first, the window keeps what they carried for the poll
// all the same. A remote desktop's virtual mouse is left out: it follows the system cursor
// rather than a hand.
class RawInputBackend : public MouseBackend
{
public:
    static constexpr const wchar_t* WindowClass = L"ManyMouseRawInputCatcher";
    static constexpr const wchar_t* WindowTitle = L"ManyMouseRawInputMsgWindow";

    RawInputBackend() = default;
    ~RawInputBackend() override;
    RawInputBackend(const RawInputBackend&) = delete;
    RawInputBackend& operator=(const RawInputBackend&) = delete;

    int Init() override;
    std::string DeviceName(int device) const override;
    bool Poll(MouseEvent& event) override;
    void Quit() override;
    std::string Diagnosis() const override { return diagnosis; }

    // Every mouse Windows lists, whether the game reads it and why not; keeps nothing open.
    static DeviceSurvey Survey();

private:
    struct WindowProcedure; // turns the window's messages into the backend's events

    bool OpenWindow();
    bool Register();
    void AdoptListedMice();
    // Handles every message waiting for the window.
    void Pump();
    void OnInput(void* input);
    void OnDeviceChange(std::uintptr_t change, std::uintptr_t device);
    // Whether the device's records are left out, judged once per handle from its name.
    bool LeftOut(std::uintptr_t device);
    // Names the mouse when `fresh`, the events of one message about `device`, announces it,
    // stamps the events with the message's time and queues them.
    void Queue(std::vector<MouseEvent>& fresh, std::uintptr_t device);

    HWND__* window = nullptr;
    bool registered = false;
    std::string diagnosis;
    RawInputTranslator translator;
    std::map<std::uintptr_t, bool> leftOut; // by handle, until the device is removed
    std::vector<std::string> names;         // by mouse number
    TickTimeline messageTime;
    std::deque<MouseEvent> queue;
};
