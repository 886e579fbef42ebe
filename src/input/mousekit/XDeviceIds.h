#pragma once

#include <map>

// The X server gives a device's id to the next new device as soon as the device is gone, so
// an id alone does not say which device an event is about: a storm of plugged and pulled
// mice hands one id round many times before the game polls. This follows the server's
// hierarchy events in the order they were read and tells the devices that had one id
// apart by when they got it. It needs no display: the events' own entries are all it reads.
class XDeviceIds
{
public:
    // One device: its X id, and how many devices had that id before it.
    struct Device
    {
        int id = 0;
        int generation = 0;

        bool operator==(const Device& other) const
        {
            return id == other.id && generation == other.generation;
        }
    };

    enum class Change
    {
        Unchanged,
        Arrived, // added, or switched on again
        Gone,    // removed, or switched off
    };

    // One entry of a hierarchy event: a device id and the event's XI flags for it, taken in
    // the order the events were read. Says what happened and to which device, in `device`.
    Change Read(int id, int flags, Device& device);
    // The device that holds the id after every entry read so far; a device the server had
    // before the first entry has generation 0.
    Device Holder(int id) const;
    // Whether the device has not been removed in any entry read so far, so that a question
    // to the server about its id is a question about it.
    bool StillThere(const Device& device) const;
    // Forgets every device: the ids are the server's as it lists them now.
    void Reset() { ids.clear(); }

private:
    struct Id
    {
        int generation = 0;
        bool removed = false;
    };

    std::map<int, Id> ids;
};
