#pragma once

#include <vector>

// The two music loops, synthesised: a calm one for the menu and a driving one for the
// match. Both are mastered loud and dense with their peaks held under half scale, so that
// at the game's starting music volume they are heard under the commentator's voice.
class Music
{
public:
    static std::vector<float> MenuLoop();
    static std::vector<float> MatchLoop();
};
