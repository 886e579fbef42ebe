/*
 * Hands DeviceCheck::Print surveys made up by hand and compares the complete report, so order,
 * spacing and wording are all fixed at once. No real device is needed. The two XInput2 surveys
 * stay separate sections, in the order given.
 */
#include "app/DeviceCheck.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(DeviceCheck, ShowsEveryDeviceByBackendWithTheFixForTheUnreadable)
{
    // The pad's "never shown" must be missing from the report, because advice is printed only for
    // a device that cannot be read. The pointer's last false marks it as no mouse: its advice
    // appears without "fix:" and it is left out of the total, so four devices give "2 of 3".
    const std::vector<DeviceSurvey> surveys = {
        {"evdev",
         "",
         {{"Office Mouse", "/dev/input/event4", true, ""},
          {"Gaming Mouse", "/dev/input/event7", false, "install the udev rule"}}},
        {"XInput2",
         "",
         {{"Virtual core pointer", "X device 2", false, "Nothing to do: the cursor", false}}},
        {"XInput2", "no X11 display: start an X11 session", {}},
        {"gamepads", "", {{"Pad", "/dev/input/event9", true, "never shown"}}},
    };
    std::ostringstream out;
    DeviceCheck::Print(out, surveys);
    EXPECT_EQ(out.str(), "Input devices the game can see, by the way it reads them:\n"
                         "\n"
                         "evdev:\n"
                         "  can read     /dev/input/event4  Office Mouse\n"
                         "  CANNOT READ  /dev/input/event7  Gaming Mouse\n"
                         "      fix: install the udev rule\n"
                         "\n"
                         "XInput2:\n"
                         "  not a mouse  X device 2  Virtual core pointer\n"
                         "      Nothing to do: the cursor\n"
                         "\n"
                         "XInput2:\n"
                         "  no device\n"
                         "  note: no X11 display: start an X11 session\n"
                         "\n"
                         "gamepads:\n"
                         "  can read     /dev/input/event9  Pad\n"
                         "\n"
                         "2 of 3 mice and gamepads can steer a robot.\n");
}
