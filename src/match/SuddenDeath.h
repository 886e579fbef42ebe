#pragma once

#include <SFML/System/Vector2.hpp>

// A match that nobody wins for a long while ends by itself: after `startAfter`
// milliseconds of play the platform's safe area, an ellipse round the field's middle,
// shrinks toward the middle, and a robot whose centre is left outside it falls. The time
// is counted in the match's own steps, so a replay shrinks it exactly as the match did.
class SuddenDeath
{
public:
    // From the whole field to nothing: long enough to see it coming and roll inward.
    static constexpr float ShrinkTime = 20000.0f; // milliseconds

    // `startAfter` 0 (or less, or not a number): never.
    SuddenDeath(float startAfter, sf::Vector2f middle, sf::Vector2f halfSize);

    // One step of play.
    void Advance(float frameTime);
    bool Begun() const;
    // The safe area's share of the field's size: 1 until it begins, 0 at the end.
    float SafeShare() const;
    // The safe area's half width and half height now.
    sf::Vector2f SafeHalfSize() const { return halfSize * SafeShare(); }
    sf::Vector2f Middle() const { return middle; }
    // Whether a robot's centre at `position` still stands in the safe area.
    bool Safe(sf::Vector2f position) const;

private:
    float startAfter;
    sf::Vector2f middle;
    sf::Vector2f halfSize;
    float played = 0.0f; // milliseconds
};
