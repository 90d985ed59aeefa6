/*
 * Checks how a command line becomes launch options: the defaults, the value each option sets, the
 * order of repeated taps and the refusal of bad input. The tests go through one helper that adds
 * the program name and hands back an optional. A filled optional is then compared field by field;
 * an empty one means the command line was refused, and the message must then say something.
 */
#include <gtest/gtest.h>

#include "app/LaunchOptions.h"

using tavelorn::LaunchOptions;

namespace {

// The program name goes in front, as in argv, so tests list only what follows it. `error`, when
// given, receives the message whether parsing succeeded or not.
std::optional<LaunchOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    args.insert(args.begin(), "tavelorn");
    std::string message;
    auto options = LaunchOptions::parse(args, message);
    if (error) {
        *error = message;
    }
    return options;
}

} // namespace

TEST(LaunchOptionsTest, DefaultsStartAWindowedGame) {
    auto options = parse({});
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->seed);
    EXPECT_FALSE(options->frames);
    EXPECT_EQ(options->windowWidth, 1280);
    EXPECT_EQ(options->windowHeight, 720);
    EXPECT_FALSE(options->physicsOverlay);
}

TEST(LaunchOptionsTest, ReadsEveryOption) {
    auto options = parse({"--headless", "--seed", "4294967295", "--frames", "600", "--data-dir",
                          "/tmp/x", "--window", "1200x900", "--fullscreen", "--screenshot",
                          "shot.png", "--at-frame", "30", "--time-server", "time.example",
                          "--start-scene", "Settings", "--physics-overlay"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->fullscreen);
    // 4294967295 is 2^32 - 1, the largest 32-bit unsigned value; a signed 32-bit seed could not
    // hold it.
    EXPECT_EQ(*options->seed, 4294967295u);
    EXPECT_EQ(*options->frames, 600);
    EXPECT_EQ(options->dataDir, "/tmp/x");
    EXPECT_EQ(options->windowWidth, 1200);
    EXPECT_EQ(options->windowHeight, 900);
    EXPECT_EQ(options->screenshotFile, "shot.png");
    EXPECT_EQ(options->startScene, "Settings");
    EXPECT_EQ(options->screenshotFrame, 30);
    EXPECT_EQ(options->timeServer, "time.example");
    EXPECT_TRUE(options->physicsOverlay);
    EXPECT_TRUE(options->sandbox.empty());
    for (const char* option : {"--physics-overlay", "--sandbox"}) {
        EXPECT_NE(tavelorn::LaunchOptions::usage("tavelorn").find(option), std::string::npos)
            << option;
    }
}

TEST(LaunchOptionsTest, ReadsTheSandboxCourse) {
    // Courses are named without a file extension; "obstacle_1.1.json" is among the refused values
    // below.
    for (const char* name : {"catapult", "glider", "horse", "obstacle_2.3", "simple_obstacle_3"}) {
        auto options = parse({"--sandbox", name});
        ASSERT_TRUE(options) << name;
        EXPECT_EQ(options->sandbox, name);
    }
}

TEST(LaunchOptionsTest, ScreenshotWithoutFrameTakesTheFirst) {
    auto options = parse({"--screenshot", "a.png"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->screenshotFrame, 1);
}

TEST(LaunchOptionsTest, TapsAreKeptInOrder) {
    // The first tap stands before --headless and the second after --window, so neither may depend
    // on the order of options. 1023,767 is the last pixel of a 1024x768 window, and its y would
    // lie outside the default height of 720.
    auto options =
        parse({"--tap", "0,0@1", "--headless", "--window", "1024x768", "--tap", "1023,767@120"});
    ASSERT_TRUE(options);
    ASSERT_EQ(options->taps.size(), 2u);
    EXPECT_EQ(options->taps[0].x, 0);
    EXPECT_EQ(options->taps[0].y, 0);
    EXPECT_EQ(options->taps[0].frame, 1);
    EXPECT_EQ(options->taps[1].x, 1023);
    EXPECT_EQ(options->taps[1].y, 767);
    EXPECT_EQ(options->taps[1].frame, 120);
}

TEST(LaunchOptionsTest, RejectsMalformedValues) {
    // Entries are whole command lines. Most taps come with --headless so that the tap itself is at
    // fault; the last entry is a good tap without it. 1280 and 768 are one past the last column
    // and row, and frame 0 comes before the first frame, 1.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "12x"},
        {"--seed", "99999999999"},
        {"--frames", "-5"},
        {"--frames", ""},
        {"--window", "1280"},
        {"--window", "10x10"},
        {"--window", "axb"},
        {"--data-dir"},
        {"--bogus"},
        {"--autoplay-now"},
        {"--producer-delay", "-1"},
        {"--producer-delay", "20000"},
        {"--record"},
        {"--start-scene"},
        {"--start-scene", "Loading"},
        {"--start-scene", "mainmenu"},
        {"--sandbox"},
        {"--sandbox", "obstacle_1.18"},
        {"--sandbox", "obstacle_1.1.json"},
        {"--sandbox", "simple_obstacle_21"},
        {"--headless", "--tap"},
        {"--headless", "--tap", "10,10"},
        {"--headless", "--tap", "10@5"},
        {"--headless", "--tap", "10,10@0"},
        {"--headless", "--tap", "-1,10@5"},
        {"--headless", "--tap", "10,a@5"},
        {"--headless", "--tap", "10@5,10"},
        {"--headless", "--tap", "1280,10@5"},
        {"--headless", "--window", "1024x768", "--tap", "10,768@5"},
        {"--tap", "10,10@5"},
    };
    for (const auto& args : bad) {
        // A fresh string for each entry, so that an earlier message cannot pass for this one.
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
}
