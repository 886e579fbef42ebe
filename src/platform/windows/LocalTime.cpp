/*
 * Fills a local tm; localtime_s here takes the result first.
 */
#include "platform/LocalTime.h"

std::tm LocalTime::Of(std::time_t moment)
{
    std::tm local{};
    localtime_s(&local, &moment);
    return local;
}
