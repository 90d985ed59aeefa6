#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavelorn {

/// What the desktop command line asked for. Plain data; main() acts on it.
struct LaunchOptions {
    bool headless = false;
    bool fullscreen = false;
    bool help = false;
    std::optional<uint32_t> seed;
    /// Frames to run before stopping; empty = until the player quits.
    std::optional<long> frames;
    std::string dataDir;
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string screenshotFile;
    long screenshotFrame = -1;
    /// Host name of the NTP server the shop asks for the time.
    std::string timeServer;
    /// The scene the loading scene opens instead of the main menu (a SceneTable name).
    std::string startScene;
    /// Draws the physics world's bodies and joints over the run (tuning, review pictures).
    bool physicsOverlay = false;
    /// --sandbox NAME: the run's course is flat ground with that one obstacle or ride-on in
    /// front of the hero (a developer option; empty: the normal world).
    std::string sandbox;
    /// --tap X,Y@FRAME (headless runs): a finger on window pixel (X, Y), origin top left,
    /// pressed as frame FRAME starts and lifted as the next one starts.
    struct Tap {
        int x = 0;
        int y = 0;
        long frame = 0;
    };
    std::vector<Tap> taps;
    /// --record FILE: the session's touches and keys, frame-stamped.
    std::string recordFile;
    /// --replay FILE: a recording played back as the session's input.
    std::string replayFile;
    /// --autoplay: the built-in player plays one whole session (menu, run, end, home).
    bool autoplay = false;
    /// --producer-delay MS: every segment production pass waits MS milliseconds first.
    long producerDelayMs = 0;
    /// --hash-trace FILE: the state hash of every frame, one "FRAME HASH" line each.
    std::string hashTraceFile;

    /// Parses argv (argv[0] is the program). On a bad option returns nothing and sets error
    /// to a one-line explanation.
    static std::optional<LaunchOptions> parse(const std::vector<std::string>& args,
                                              std::string& error);

    static std::string usage(const std::string& program);
};

} // namespace tavelorn
