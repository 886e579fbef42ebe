#pragma once

// The pixel test exactly as the game's collision rules word it, one sample and two
// image reads at a time. The fast PixelOverlap must always agree with it; the tests and
// the benchmark hold the two side by side.

#include "world/CollisionMap.h"
#include "world/Entity.h"

#include <SFML/Graphics/Color.hpp>
#include <algorithm>

namespace reference
{
// A world coordinate in a mask's own pixels, as the inverse of a sprite transform with
// its origin at the pivot and no rotation or scale computes it: x - (position - pivot),
// every step in float.
inline float Local(int c, float position, float pivot)
{
    return static_cast<float>(c) - (position - pivot);
}

// The mask's pixel in the colours the rules read: red 0 where it is solid to the first
// map of a pair, green and blue 0 where to the second. A map without a mask reads white,
// and so does a read that would run past the mask.
inline sf::Color PixelAt(const CollisionMap& map, float x, float y)
{
    const CollisionMask* mask = map.GetMask();
    const unsigned column = static_cast<unsigned>(x);
    const unsigned row = static_cast<unsigned>(y);
    if (!mask || column >= mask->Size().x || row >= mask->Size().y)
        return sf::Color::White;
    const sf::Uint8 red = mask->SolidAsFirst(column, row) ? 0 : 255;
    const sf::Uint8 greenBlue = mask->SolidAsSecond(column, row) ? 0 : 255;
    return sf::Color(red, greenBlue, greenBlue);
}

inline bool PixelOverlap(Entity* a, Entity* b)
{
    const auto* first = dynamic_cast<const CollisionMap*>(a);
    const auto* second = dynamic_cast<const CollisionMap*>(b);
    if (!first || !second)
        return false;
    const CollisionMap::Bounds& boxA = first->GetBounds();
    const CollisionMap::Bounds& boxB = second->GetBounds();
    const int left = std::max(boxA.left, boxB.left);
    const int top = std::max(boxA.top, boxB.top);
    const int right = std::min(boxA.right, boxB.right);
    const int bottom = std::min(boxA.bottom, boxB.bottom);
    if (!(left < right && top < bottom))
        return false;
    // The box sizes, compared with mask coordinates in float.
    const auto wA = static_cast<float>(boxA.right - boxA.left);
    const auto hA = static_cast<float>(boxA.bottom - boxA.top);
    const auto wB = static_cast<float>(boxB.right - boxB.left);
    const auto hB = static_cast<float>(boxB.bottom - boxB.top);
    const sf::Vector2f positionA = first->GetMaskPosition();
    const sf::Vector2f positionB = second->GetMaskPosition();
    const sf::Vector2f pivotA = first->GetPivot();
    const sf::Vector2f pivotB = second->GetPivot();
    for (int x = left; x < right; x += 2)
        for (int y = top; y < bottom; y += 2)
        {
            const float ax = Local(x, positionA.x, pivotA.x);
            const float ay = Local(y, positionA.y, pivotA.y);
            const float bx = Local(x, positionB.x, pivotB.x);
            const float by = Local(y, positionB.y, pivotB.y);
            if (!(0 < ax && ax < wA && 0 < ay && ay < hA && 0 < bx && bx < wB && 0 < by && by < hB))
                continue;
            if (PixelAt(*first, ax, ay).r != 0)
                continue;
            const sf::Color pixelB = PixelAt(*second, bx, by);
            if (pixelB.b != 0)
                continue;
            if (pixelB.g != 0)
                continue;
            return true;
        }
    return false;
}
} // namespace reference
