#include "soak/RoundPlan.h"

RoundPlan RoundPlan::ForRound(int round, std::mt19937& random)
{
    RoundPlan plan;
    const UnplugMoment turns[] = {UnplugMoment::Menu, UnplugMoment::Countdown, UnplugMoment::Match,
                                  UnplugMoment::None};
    plan.unplug = turns[round % 4];
    plan.robots = std::uniform_int_distribution<int>(2, 5)(random);
    plan.turretOnBox = round % 3 == 1;
    plan.idleLeaver = round % 6 == 5;
    plan.fightTime = std::uniform_real_distribution<float>(3000.0f, 5500.0f)(random);
    // A draw needs the last two robots to leave in the same frame: two robots alone,
    // mirror images of each other from the start.
    if (round % 5 == 4)
    {
        plan.drawAttempt = true;
        plan.robots = 2;
        plan.unplug = UnplugMoment::None;
    }
    return plan;
}

int RoundPlan::MiceNeeded() const
{
    return robots + (unplug == UnplugMoment::Menu ? 1 : 0) + (idleLeaver ? 1 : 0);
}
