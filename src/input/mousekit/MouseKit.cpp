/*
 * Picks one mouse backend according to the settings and passes later calls on to it. Init builds
 * the candidates in order and keeps the first that finds a mouse, while the reasons of those that
 * fail gather in `diagnosis`. DeviceName, Poll and Quit then go to the kept backend; without one
 * they answer as a kit that has no mice.
 */
#include "input/mousekit/MouseKit.h"

#include "Core/Printable.h"
#include "input/mousekit/ScriptBackend.h"
#ifdef _WIN32
#include "input/mousekit/RawInputBackend.h"
#else
#include "input/mousekit/EvdevBackend.h"
#include "input/mousekit/XInput2Backend.h"
#endif

#include <iostream>

namespace
{
#ifdef _WIN32
constexpr const char* BackendChoices = "auto, rawinput or script";
#else
constexpr const char* BackendChoices = "auto, evdev, xinput2 or script";
#endif

// The backends' reasons are sentences of their own; one that is not (no full stop at its
// end) is set off from the next by a semicolon.
void AddReason(std::string& reasons, const std::string& why)
{
    if (why.empty())
    {
        return;
    }
    if (!reasons.empty())
    {
        const char last = reasons.back();
        // "No access." is followed by a space, "No access" by "; ".
        reasons += (last == '.' || last == '!' || last == '?') ? " " : "; ";
    }
    reasons += why;
}
} // namespace

MouseKit::Settings MouseKit::ReadSettings(IniFile file)
{
    IniSection& section = file.Section("MouseKit");
    Settings settings;
    // An absent or blank key leaves the default "auto" in place.
    if (!section.Value("Backend").empty())
    {
        settings.backend = section.Value("Backend");
    }
    settings.script = section.Value("Script");
    settings.virtualDevices = ToInt(section.Value("VirtualDevices")) == 1;
    const float frameTime = ToFloat(section.Value("FrameTime"));
    // A frame time out of range is dropped, not clamped: 150 leaves 0, which is real time.
    if (settings.backend == "script" && frameTime > 0.0f && frameTime <= LongestScriptFrameTime)
    {
        settings.scriptFrameTime = frameTime;
    }
    return settings;
}

MouseKit::MouseKit(Settings kitSettings) : settings(std::move(kitSettings)) {}

int MouseKit::TryBackend(std::unique_ptr<MouseBackend> candidate)
{
    const int count = candidate->Init();
    if (count > 0)
    {
        backend = std::move(candidate);
        return count;
    }
    // The reason is taken before Quit, which may clear it, as this class's own Quit does.
    AddReason(diagnosis, candidate->Diagnosis());
    candidate->Quit();
    return 0;
}

int MouseKit::Init()
{
    // Drops the backend and the reasons of an earlier Init, so that a second call starts afresh.
    Quit();
    int count = 0;
    const std::string& choice = settings.backend;
    if (choice == "script")
    {
        // The frame time only selects stepped play here; the script is given the fixed StepTime,
        // not the frame time.
        count = TryBackend(settings.scriptFrameTime > 0.0f
                               ? std::make_unique<ScriptBackend>(settings.script, StepTime)
                               : std::make_unique<ScriptBackend>(settings.script));
    }
#ifdef _WIN32
    else if (choice == "rawinput" || choice == "auto")
    {
        count = TryBackend(std::make_unique<RawInputBackend>());
        if (count > 0 && !backend->Diagnosis().empty())
        {
            std::cout << "Mouse kit: " << backend->Diagnosis() << '\n';
        }
    }
#else
    else if (choice == "evdev" || choice == "xinput2" || choice == "auto")
    {
        if (choice != "xinput2")
        {
            count = TryBackend(std::make_unique<EvdevBackend>());
        }
        // With "auto", XInput2 is tried only after evdev found nothing, and evdev's reason stays
        // in `diagnosis` even if XInput2 succeeds.
        if (count == 0 && choice != "evdev")
        {
            auto xinput = std::make_unique<XInput2Backend>(settings.virtualDevices);
            // Ownership moves into TryBackend, which destroys a candidate without mice, so this
            // pointer may be used only once `count > 0` holds.
            XInput2Backend* x11 = xinput.get();
            count = TryBackend(std::move(xinput));
            if (count > 0 && x11->IsXWayland())
            {
                std::cout << "Mouse kit: " << x11->Diagnosis() << '\n';
            }
        }
    }
#endif
    else
    {
        diagnosis = "unknown backend \"" + Printable(choice) + "\" in " + settings.backendFile +
                    " (use " + BackendChoices + ")";
    }
    if (count == 0)
    {
        std::cout << "Mouse kit: no mouse found: " << diagnosis << '\n';
    }
    return count;
}

std::vector<DeviceSurvey> MouseKit::Surveys(bool includeVirtualDevices)
{
#ifdef _WIN32
    static_cast<void>(includeVirtualDevices); // Raw Input has no test devices of its own
    return {RawInputBackend::Survey()};
#else
    return {EvdevBackend::Survey(), XInput2Backend::Survey(includeVirtualDevices)};
#endif
}

std::string MouseKit::DeviceName(int device) const
{
    return backend ? backend->DeviceName(device) : UnnamedDevice;
}

bool MouseKit::Poll(MouseEvent& event)
{
    return backend && backend->Poll(event);
}

void MouseKit::Quit()
{
    if (backend)
    {
        backend->Quit();
        backend.reset();
    }
    // Needed without a backend too: a failed Init keeps none but leaves its reasons.
    diagnosis.clear();
}
