// Telling the X server's devices apart across the reuse of their ids, from the hierarchy
// events' entries alone.
#include "input/mousekit/XDeviceIds.h"

#include <X11/extensions/XI2.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using Change = XDeviceIds::Change;
using Device = XDeviceIds::Device;

// One call of Read: the id and flags handed in, then the change and the device it must answer
// with. The entries of a case all go to the same XDeviceIds, so their order matters.
struct Entry
{
    int id;
    int flags;
    Change change;
    Device device;
};

struct Case
{
    const char* what;
    std::vector<Entry> entries;
    // After every entry: the devices that still have their id, and those that do not.
    std::vector<Device> there;
    std::vector<Device> gone;
};

TEST(XDeviceIds, TellsTheDevicesOfOneIdApartByWhenTheyGotIt)
{
    // The generation starts at 0 for an id and goes up by one with an added flag, slave or master,
    // but not with an enabled one: XISlaveAdded turns {10, 0} into {10, 1}, and the
    // XIDeviceEnabled after it leaves {10, 1}. Both flags in a single entry make one arrival, as
    // with {12, 1}.
    const Case cases[] = {
        {"a listed mouse unplugged and its id given to a new one between two polls",
         {{10, XISlaveRemoved | XIDeviceDisabled, Change::Gone, {10, 0}},
          {10, XISlaveAdded, Change::Arrived, {10, 1}},
          {10, XIDeviceEnabled, Change::Arrived, {10, 1}}},
         {{10, 1}},
         {{10, 0}}},
        {"a mouse that came and went before the game looked, then another with its id",
         {{12, XISlaveAdded | XIDeviceEnabled, Change::Arrived, {12, 1}},
          {12, XIDeviceDisabled, Change::Gone, {12, 1}},
          {12, XISlaveRemoved, Change::Gone, {12, 1}},
          {12, XISlaveAdded | XIDeviceEnabled, Change::Arrived, {12, 2}}},
         {{12, 2}},
         {{12, 0}, {12, 1}}},
        {"switched off and on again it stays the same device",
         {{10, XIDeviceDisabled, Change::Gone, {10, 0}},
          {10, XIDeviceEnabled, Change::Arrived, {10, 0}}},
         {{10, 0}},
         {{10, 1}}},
        {"a master takes a mouse's id",
         {{10, XISlaveRemoved, Change::Gone, {10, 0}},
          {10, XIMasterAdded, Change::Arrived, {10, 1}}},
         {{10, 1}},
         {{10, 0}}},
        {"other devices' entries change nothing of this one",
         {{11, XISlaveRemoved, Change::Gone, {11, 0}},
          {10, 0, Change::Unchanged, {10, 0}},
          {10, XISlaveAttached, Change::Unchanged, {10, 0}}},
         {{10, 0}},
         {{11, 0}, {10, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XDeviceIds ids;
        for (const Entry& entry : c.entries)
        {
            Device device;
            EXPECT_EQ(ids.Read(entry.id, entry.flags, device), entry.change);
            EXPECT_EQ(device, entry.device);
        }
        for (const Device& device : c.there)
        {
            EXPECT_TRUE(ids.StillThere(device)) << device.id << "/" << device.generation;
            EXPECT_EQ(ids.Holder(device.id), device);
        }
        // A generation not given yet counts as gone too: {10, 1} in the case of the mouse switched
        // off and on, which stays at {10, 0}.
        for (const Device& device : c.gone)
        {
            EXPECT_FALSE(ids.StillThere(device)) << device.id << "/" << device.generation;
        }
    }
}

TEST(XDeviceIds, ResetTakesTheServersIdsAsTheyAreListedNow)
{
    XDeviceIds ids;
    Device device;
    ids.Read(10, XISlaveRemoved, device);
    ids.Read(10, XISlaveAdded, device);
    // By now id 10 has reached generation 1, as in the first case of the table above. Reset
    // forgets that count, so whatever holds the id is {10, 0} again and counts as there.
    ids.Reset();
    EXPECT_EQ(ids.Holder(10), (Device{10, 0}));
    EXPECT_TRUE(ids.StillThere({10, 0}));
}
} // namespace
