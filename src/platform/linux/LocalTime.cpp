/*
 * Converts into the caller's own tm, not localtime's shared one.
 */
#include "platform/LocalTime.h"

std::tm LocalTime::Of(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}
