// The one conversion of floats from files into ints: truncated inside int's range, held
// at its ends beyond it, and 0 for a value that is not a number.
#include "Core/SaturatingInt.h"

#include <cfloat>
#include <climits>
#include <gtest/gtest.h>
#include <limits>

namespace
{
TEST(SaturatingInt, TruncatesInsideTheRangeAndHoldsItsEndsBeyond)
{
    struct Case
    {
        float value;
        int expected;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {infinity, INT_MAX},
        {-infinity, INT_MIN},
        {1e30f, INT_MAX},
        {-1e30f, INT_MIN},
        {FLT_MAX, INT_MAX},
        {-FLT_MAX, INT_MIN},
        {2147483648.0f, INT_MAX},      // 2^31, one past the range
        {-2147483648.0f, INT_MIN},     // -2^31, the range's lowest
        {2147483520.0f, 2147483520},   // the largest float below 2^31
        {-2147483520.0f, -2147483520}, // and its negative
        {0.0f, 0},
        {-0.0f, 0},
        {0.999f, 0},
        {-0.999f, 0},
        {1920.0f, 1920},
        {300.5f, 300},
        {-40.75f, -40},
        {16777217.0f, 16777216}, // a float's own rounding comes first
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SaturatingInt(c.value), c.expected) << c.value;
    }
}
} // namespace
