#pragma once

#include <SFML/Graphics/Color.hpp>

// The eight players' names and colours, in player order. The first four colours are the
// ones the victory text uses for those names, so a winner's text matches the robot.
namespace Palette
{
constexpr int PlayerCount = 8;

struct PlayerLook
{
    const char* name;
    sf::Color colour;
};

const PlayerLook Players[PlayerCount] = {
    {"Green", {72, 241, 4}},    {"Blue", {0, 102, 236}},     {"Yellow", {222, 197, 17}},
    {"Purple", {192, 23, 229}}, {"Orange", {245, 128, 32}},  {"Cyan", {40, 214, 214}},
    {"Pink", {240, 90, 150}},   {"Silver", {196, 200, 210}},
};
} // namespace Palette
