/*
 * Hands naming and polling straight on to the lobby and keeps no state of its own; a nameless
 * device becomes UnnamedDevice.
 */
#include "phones/PhoneBackend.h"

#include "phones/PhoneLobby.h"

PhoneBackend::PhoneBackend(PhoneLobby& phoneLobby) : lobby(phoneLobby) {}

int PhoneBackend::Init()
{
    return 0;
}

std::string PhoneBackend::DeviceName(int device) const
{
    std::string name = lobby.DeviceName(device);
    return name.empty() ? UnnamedDevice : name;
}

bool PhoneBackend::Poll(MouseEvent& event)
{
    return lobby.Take(event);
}

void PhoneBackend::Quit() {}
