#pragma once

class MouseBackend;
class PhoneRoom;

// The phone room as the start menu reaches it. Both are the application's and outlive every
// menu; each may be none.
struct MenuPhones
{
    PhoneRoom* room = nullptr; // none: the game has no phones
    // The phones' source of controllers in the input manager; none when the room's phones
    // steer nothing (a replayed script of mice).
    const MouseBackend* source = nullptr;
};
