/*
 * Owns decals, advances them and drops the finished ones.
 */
#include "world/DecalManager.h"

#include <algorithm>

void DecalManager::AddDecal(std::unique_ptr<Decal> decal)
{
    if (decal)
    {
        decals.push_back(std::move(decal));
    }
}

void DecalManager::Update(float frameTime)
{
    for (const auto& decal : decals)
    {
        if (!decal->finished)
        {
            decal->Update(frameTime);
        }
    }
    // Erasing waits until the loop is over, as it would invalidate the iterators; the remaining
    // decals keep their order.
    decals.erase(std::remove_if(decals.begin(), decals.end(),
                                [](const auto& decal) { return decal->finished; }),
                 decals.end());
}
