#pragma once

#include "Colour.h"

// The one light all robot sprites are shaded with: high up, from the top left of the screen,
// so every robot, turret and burst agrees on where its highlights and shadows fall.
class Light
{
public:
    // Brightness of a surface whose unit normal is (x, y, z), with y down the screen and z
    // towards the viewer: the ambient part plus the diffuse part.
    static float On(float x, float y, float z);
    // The highlight the light leaves on a shiny surface; a higher `sharpness` gives a
    // smaller spot.
    static float Gloss(float x, float y, float z, float sharpness);
    // The soft shadow a round body of `radius` casts on the floor, at (x, y) from the
    // body's centre: it lies towards the bottom right, away from the light.
    static Colour Shadow(float x, float y, float radius);
};
