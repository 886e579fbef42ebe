/*
 * Keeps a count of arrivals and a removed mark per X id; Read updates them, and Holder and
 * StillThere answer from them.
 */
#include "input/mousekit/XDeviceIds.h"

#include <X11/extensions/XI2.h>

XDeviceIds::Change XDeviceIds::Read(int id, int flags, Device& device)
{
    Id& holder = ids[id];
    // Masters and slaves share the server's ids: a master may take a mouse's id too.
    if ((flags & (XISlaveAdded | XIMasterAdded)) != 0)
    {
        // An id's first addition makes generation 1, so {12, 0} and {12, 1} are different devices.
        ++holder.generation;
        holder.removed = false;
        device = {id, holder.generation};
        return Change::Arrived;
    }
    device = {id, holder.generation};
    if ((flags & (XISlaveRemoved | XIMasterRemoved)) != 0)
    {
        // The entry stays, so the id's next device gets a fresh generation.
        holder.removed = true;
        return Change::Gone;
    }
    if ((flags & XIDeviceDisabled) != 0)
    {
        // Switching off leaves removed unset, so StillThere can still hold.
        return Change::Gone;
    }
    if ((flags & XIDeviceEnabled) != 0)
    {
        return Change::Arrived;
    }
    return Change::Unchanged;
}

XDeviceIds::Device XDeviceIds::Holder(int id) const
{
    const auto found = ids.find(id);
    return {id, found == ids.end() ? 0 : found->second.generation};
}

bool XDeviceIds::StillThere(const Device& device) const
{
    const auto found = ids.find(device.id);
    if (found == ids.end())
    {
        return device.generation == 0;
    }
    return found->second.generation == device.generation && !found->second.removed;
}
