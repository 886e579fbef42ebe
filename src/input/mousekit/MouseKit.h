#pragma once

#include "Core/IniFile.h"
#include "input/DeviceSurvey.h"
#include "input/mousekit/MouseBackend.h"

#include <memory>
#include <string>
#include <vector>

// The game's multi-mouse kit: reads every attached mouse separately through the
// backend its settings choose, and tells the player what to do when it finds none.
class MouseKit : public MouseBackend
{
public:
    // The kit's optional settings file, in Config/ and the player's own settings folder.
    static constexpr const char* SettingsName = "MouseKit.ini";
    static constexpr const char* SettingsPath = "Config/MouseKit.ini";

    struct Settings
    {
        // On Linux "auto" (evdev when it opens a mouse, else XInput2), "evdev", "xinput2" or
        // "script"; on Windows "auto" or "rawinput" (both Raw Input) or "script".
        std::string backend = "auto";
        std::string script;
        // Whether the X server's test devices count as mice (used by the game's tests).
        bool virtualDevices = false;
        // With a script: every drawn frame counts as this many milliseconds and the script
        // is played step by step in the steps they make, so a replay comes out the same at
        // any frame rate; 0 plays in real time.
        float scriptFrameTime = 0.0f;
        // The file the backend was chosen in, as a problem with it names it: the player's own
        // settings file or the shipped one.
        std::string backendFile = SettingsPath;
    };

    // The settings in the file's [MouseKit]; absent keys keep the defaults.
    static Settings ReadSettings(IniFile file);
    // The longest frame time a replay may ask for; longer ones would tunnel robots through
    // each other.
    static constexpr float LongestScriptFrameTime = 100.0f;

    explicit MouseKit(Settings settings);

    // What each of this system's ways of reading the mice can see, for `--list-devices`;
    // keeps nothing open.
    static std::vector<DeviceSurvey> Surveys(bool includeVirtualDevices);

    int Init() override;
    std::string DeviceName(int device) const override;
    bool Poll(MouseEvent& event) override;
    void Quit() override;
    std::string Diagnosis() const override { return diagnosis; }
    bool PacedBySteps() const override { return backend && backend->PacedBySteps(); }

private:
    int TryBackend(std::unique_ptr<MouseBackend> candidate);

    Settings settings;
    std::unique_ptr<MouseBackend> backend;
    std::string diagnosis;
};
