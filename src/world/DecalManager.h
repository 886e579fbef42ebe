#pragma once

#include "world/Decal.h"

#include <memory>
#include <vector>

// A state's decals, in the order they were added; the state draws them itself.
class DecalManager
{
public:
    void AddDecal(std::unique_ptr<Decal> decal);
    // Plays every decal; finished ones are removed.
    void Update(float frameTime);

    const std::vector<std::unique_ptr<Decal>>& GetDecals() const { return decals; }

private:
    std::vector<std::unique_ptr<Decal>> decals;
};
