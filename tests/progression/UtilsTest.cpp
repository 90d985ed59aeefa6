/*
 * Checks the number and time helpers of Utils through static calls. Formatting is compared as
 * text, and a plain stream is used afterwards to show that digit grouping stays inside the helper.
 * Time splitting writes into a struct owned by the caller, which one test reuses between calls.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "progression/Utils.h"

namespace tavelorn {
namespace {

TEST(UtilsFormatValueWithComma, GroupsThousands) {
    struct Case {
        float value;
        int decimals;
        const char* expected;
    };
    // A negative decimal count acts like zero, so 1000 with -3 gives "1,000".
    const Case cases[] = {
        {999.0f, 0, "999"},           {1000.0f, 0, "1,000"},  {1000.0f, 2, "1,000.00"},
        {1234567.0f, 0, "1,234,567"}, {0.0f, 0, "0"},         {-1500.0f, 0, "-1,500"},
        {12.5f, 1, "12.5"},           {1000.0f, -3, "1,000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::formatValueWithComma(c.value, c.decimals), c.expected)
            << c.value << " with " << c.decimals << " decimals";
    }
}

TEST(UtilsFormatValueWithComma, DoesNotTouchTheGlobalLocale) {
    Utils::formatValueWithComma(1000.0f, 0);
    std::ostringstream plain;
    plain << 1000;
    EXPECT_EQ(plain.str(), "1000");
}

TEST(UtilsTime, CountdownIsTheDifference) {
    EXPECT_FLOAT_EQ(Utils::getCountdownTime(100, 7300), 7200.0f);
    EXPECT_FLOAT_EQ(Utils::getCountdownTime(7300, 100), -7200.0f);
}

TEST(UtilsTime, SplitsSecondsKeepingFractions) {
    FormatedTime time;
    // Hours carry the whole time as a fraction, while minutes and seconds carry what the larger
    // units leave: 3725 s is about 1.035 hours, the remaining 125 s about 2.083 minutes, and the
    // last 5 s stay as seconds.
    Utils::formatTime(&time, 3725.0f);
    EXPECT_FLOAT_EQ(time.hours, 3725.0f / 3600.0f);
    EXPECT_FLOAT_EQ(time.minutes, 125.0f / 60.0f);
    EXPECT_FLOAT_EQ(time.seconds, 5.0f);

    Utils::formatTime(&time, 59.5f);
    EXPECT_FLOAT_EQ(time.seconds, 59.5f);
    EXPECT_FLOAT_EQ(time.minutes, 59.5f / 60.0f);

    Utils::formatTime(nullptr, 10.0f); // ignored, no crash
}

} // namespace
} // namespace tavelorn
