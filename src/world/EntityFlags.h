#pragma once

#include <cstdint>

// The bits of every entity's flags. Walls take theirs verbatim from the level file, so
// the values are part of the file format.
namespace EntityFlags
{
enum : std::uint32_t
{
    NoCollide = 0x001,     // takes part in no collision test
    Collides = 0x002,      // has a collision map; a pair is tested only if both have it
    Mobile = 0x004,        // players and bullets
    Static = 0x008,        // two static entities are never tested against each other
    Active = 0x010,        // updated, drawn and collided; see Entity::Activate
    Dead = 0x020,          // removed and destroyed at the manager's next update
    Underlay = 0x040,      // drawn beneath entities without it
    BulletIgnored = 0x080, // bullets pass through without reacting
    Collector = 0x100,     // power-ups react to touching it
    Low = 0x200,           // drawn beneath High entities; bullets fly over it
    High = 0x400,          // drawn above Low entities
};
} // namespace EntityFlags
