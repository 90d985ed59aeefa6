/*
 * Logs one plain message and one with format arguments, then reads the capture to confirm that
 * each call yields exactly one finished line.
 */
#include <gtest/gtest.h>

#include "support/LogCapture.h"

TEST(LogTest, FormatsAndReachesTheSink) {
    testsupport::LogCapture capture;
    engine::log("Network: error, no such host!");
    engine::log("value %d of %s", 42, "forty-two");
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Network: error, no such host!");
    EXPECT_EQ(lines[1], "value 42 of forty-two");
}
