/*
 * Counts in game milliseconds: real time is multiplied by the speed on entry and divided by it on
 * the way out. TimeAfterStep depends on the step count left by the latest Advance.
 */
#include "state/StepClock.h"

#include "input/mousekit/MouseBackend.h"

#include <cmath>

static_assert(StepClock::StepLength == MouseBackend::StepTime,
              "the sources paced by the steps play the steps' length");

unsigned StepClock::Advance(float frameTime)
{
    lastSteps = 0;
    // A pause keeps the fraction of a step already carried.
    if (speed == 0)
    {
        return 0;
    }
    if (frameTime > 0.0f)
    {
        carried += static_cast<double>(frameTime) * speed;
    }
    // At speed 1, 4 ms carried plus a 17 ms frame gives two steps and leaves 1 ms.
    const double due = std::floor(carried / StepLength);
    const double most = static_cast<double>(MostStepsAtOnce) * speed;
    if (due > most)
    {
        // Behind by more than the cap: what cannot be caught up is let go.
        lastSteps = MostStepsAtOnce * speed;
        carried = 0.0;
        return lastSteps;
    }
    lastSteps = static_cast<unsigned>(due);
    carried -= due * StepLength;
    return lastSteps;
}

void StepClock::Restart(float inHand)
{
    carried = static_cast<double>(inHand) * speed;
    lastSteps = 0;
}

float StepClock::TimeAfterStep(unsigned step) const
{
    // The comparison keeps the unsigned subtraction from wrapping. After three steps with 4 ms
    // left at speed 1, step 0 gives 24 ms.
    const double stepsAfter = step < lastSteps ? static_cast<double>(lastSteps - step - 1) : 0.0;
    const double gameTime = carried + stepsAfter * StepLength;
    return speed == 0 ? 0.0f : static_cast<float>(gameTime / speed);
}

float StepClock::Carried() const
{
    return speed == 0 ? 0.0f : static_cast<float>(carried / speed);
}
