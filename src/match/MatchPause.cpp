/*
 * Press alone picks the stage and refills the countdown; Step alone drains it, so Step must still
 * be called while the match stands still.
 */
#include "match/MatchPause.h"

#include <cmath>

void MatchPause::Press()
{
    switch (stage)
    {
    case Stage::Running:
    case Stage::Resuming:
        stage = Stage::Paused;
        break;
    case Stage::Paused:
        stage = Stage::Resuming;
        countdown = CountdownLength;
        break;
    }
}

bool MatchPause::Step(float frameTime)
{
    if (stage == Stage::Resuming)
    {
        countdown -= frameTime;
        if (countdown <= 0.0f)
        {
            // The step that ends the countdown is the match's again.
            stage = Stage::Running;
        }
    }
    return stage == Stage::Running;
}

int MatchPause::SecondsLeft() const
{
    // With 2001 ms left this gives 3, with 2000 it gives 2.
    return stage == Stage::Resuming ? static_cast<int>(std::ceil(countdown / 1000.0f)) : 0;
}
