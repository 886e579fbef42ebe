#pragma once

#include "Core/BaseState.h"

// The start menu: the state the game opens in and returns to after every match.
// Players join here by moving their mice; the robots roll about the fenced area.
class StartMeny : public BaseState
{
public:
    void Update(float frameTime) override;
    void Draw(float frameTime) override;

    // The fenced area the robots are kept in, in view units.
    static constexpr float FenceLeft = 300.0f;
    static constexpr float FenceTop = 300.0f;
    static constexpr float FenceRight = 1620.0f;
    static constexpr float FenceBottom = 780.0f;
};
