#pragma once

#include "Colour.h"

class RobotBall;
class RobotTurret;

// The turret folding into the ball, barrel pointing up the screen: first the barrel slides
// into the hub, then armour petals close over the turret from the rim inwards until only the
// ball is left.
class RobotTransformation
{
public:
    RobotTransformation(const RobotBall& ball, const RobotTurret& turret);

    // The robot at (x, y) from its centre, `progress` of the way from turret (0) to ball (1).
    Colour At(float x, float y, float progress) const;

private:
    const RobotBall& ball;
    const RobotTurret& turret;
};
