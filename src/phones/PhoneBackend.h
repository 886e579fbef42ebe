#pragma once

#include "input/mousekit/MouseBackend.h"

class PhoneLobby;

// The phones as a source of controllers for the input manager: no phone at Init, each
// joining phone arrives as a Connect, and one gone for good leaves as a Disconnect, as a
// hot-plugged mouse does. The lobby outlives the backend.
class PhoneBackend : public MouseBackend
{
public:
    explicit PhoneBackend(PhoneLobby& lobby);

    int Init() override; // always 0: phones join later
    std::string DeviceName(int device) const override;
    bool Poll(MouseEvent& event) override;
    void Quit() override;
    std::string Diagnosis() const override { return {}; }

private:
    PhoneLobby& lobby;
};
