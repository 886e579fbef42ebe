#include "support/YardSteering.h"

#include "support/PictureColours.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

std::optional<sf::Vector2f> RobotAt(const sf::Image& picture, sf::Color colour)
{
    sf::Vector2f sum;
    int count = 0;
    for (unsigned y = 0; y < picture.getSize().y; ++y)
    {
        for (unsigned x = 0; x < picture.getSize().x; ++x)
        {
            if (NearColour(picture.getPixel(x, y), colour, 20))
            {
                sum += sf::Vector2f(static_cast<float>(x), static_cast<float>(y));
                ++count;
            }
        }
    }
    // Too few pixels of the colour to be a robot: stray ones elsewhere in the picture.
    if (count < 15)
    {
        return std::nullopt;
    }
    const float scale = 1920.0f / static_cast<float>(picture.getSize().x);
    return sum * (scale / static_cast<float>(count));
}

float Length(sf::Vector2f v)
{
    return std::hypot(v.x, v.y);
}

YardSteering::YardSteering(XDisplay& display, WindowId gameWindow, Hands controllerHands)
    : x11(display), window(gameWindow), hands(std::move(controllerHands))
{
}

// The wiggle turns the robot to and fro, which shifts its drawn middle a little: it is
// compared with where it was facing the same way, two looks before.
std::optional<sf::Vector2f> YardSteering::RestingRobot(sf::Color colour)
{
    std::optional<sf::Vector2f> seen[3];
    const bool rested = WaitFor(
        [&]
        {
            hands.wiggle();
            sf::Image picture;
            seen[0] = seen[1];
            seen[1] = seen[2];
            seen[2] = x11.Capture(window, picture) ? RobotAt(picture, colour) : std::nullopt;
            return seen[0] && seen[1] && seen[2] && Length(*seen[2] - *seen[0]) < 2.0f;
        },
        Patience);
    return rested ? seen[2] : std::nullopt;
}

// A ball's speed dies away frame by frame, so how far a push carries it depends on the
// frame time: each push is sized by how far the one before went, with the robot at rest.
bool YardSteering::SteerOntoTheBox(sf::Color colour, GameProcess& game)
{
    float unitsPerCount = 2.0f;
    for (int push = 0; push < 30; ++push)
    {
        const std::optional<sf::Vector2f> from = RestingRobot(colour);
        // A robot at rest beside the box may touch it: the match starts all the same.
        if (game.Output().find(MatchStarted) != std::string::npos)
        {
            return true;
        }
        if (!from)
        {
            return false;
        }
        const sf::Vector2f way = StartBox - *from;
        if (Length(way) < 40.0f)
        {
            return hands.fold();
        }
        const float counts = std::clamp(0.8f * Length(way) / unitsPerCount, 3.0f, 150.0f);
        const sf::Vector2f step = way * (counts / Length(way));
        const int dx = static_cast<int>(std::lround(step.x));
        const int dy = static_cast<int>(std::lround(step.y));
        if (!hands.push(dx, dy))
        {
            return false;
        }
        const std::optional<sf::Vector2f> to = RestingRobot(colour);
        if (!to)
        {
            return false;
        }
        const float went = Length(*to - *from);
        if (went > 5.0f)
        {
            unitsPerCount = went / std::hypot(static_cast<float>(dx), static_cast<float>(dy));
        }
    }
    return false;
}

bool YardSteering::MatchStarts(GameProcess& game)
{
    return WaitFor(
        [&]
        {
            hands.wiggle();
            return game.Output().find(MatchStarted) != std::string::npos;
        },
        Patience);
}
