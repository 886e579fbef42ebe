/*
 * Turns the time played into the size of a shrinking ellipse. Advance is the only method that
 * changes anything; the others work out the share, the size and the verdict on a position from the
 * time so far, so they agree within a step.
 */
#include "match/SuddenDeath.h"

#include <algorithm>
#include <cmath>

SuddenDeath::SuddenDeath(float start, sf::Vector2f fieldMiddle, sf::Vector2f fieldHalfSize)
    : startAfter(std::isnan(start) ? 0.0f : start), middle(fieldMiddle), halfSize(fieldHalfSize)
{
}

void SuddenDeath::Advance(float frameTime)
{
    if (startAfter > 0.0f && std::isfinite(frameTime) && frameTime > 0.0f)
    {
        // Past the end of the shrinking nothing changes, and the count stops growing.
        played = std::min(played + frameTime, startAfter + ShrinkTime);
    }
}

bool SuddenDeath::Begun() const
{
    return startAfter > 0.0f && played > startAfter;
}

float SuddenDeath::SafeShare() const
{
    if (!Begun())
    {
        return 1.0f;
    }
    // With a start at 60000 and 65000 played, 1 - 5000 / 20000 leaves a share of 0.75.
    return std::clamp(1.0f - (played - startAfter) / ShrinkTime, 0.0f, 1.0f);
}

bool SuddenDeath::Safe(sf::Vector2f position) const
{
    if (!Begun())
    {
        return true;
    }
    const sf::Vector2f safe = SafeHalfSize();
    // Once nothing is left, the divisions below would be by zero.
    if (safe.x <= 0.0f || safe.y <= 0.0f)
    {
        return false;
    }
    const float dx = (position.x - middle.x) / safe.x;
    const float dy = (position.y - middle.y) / safe.y;
    return dx * dx + dy * dy <= 1.0f;
}
