/*
 * Supplies the wall clock as one shared SecondsClock, created on the first call of Wall.
 */
#include "Core/SecondsClock.h"

#include <ctime>

namespace
{
class WallClock final : public SecondsClock
{
public:
    long long Seconds() override { return static_cast<long long>(std::time(nullptr)); }
};
} // namespace

SecondsClock& SecondsClock::Wall()
{
    static WallClock wall;
    return wall;
}
