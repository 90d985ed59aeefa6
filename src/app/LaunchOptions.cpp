#include "app/LaunchOptions.h"

#include <charconv>
#include <limits>
#include <string>

#include "app/SceneTable.h"
#include "modules/SandboxCourse.h"

namespace tavelorn {
namespace {

template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && !text.empty();
}

bool parseWindowSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    int w = 0;
    int h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) {
        return false;
    }
    // Anything below a phone's smallest landscape screen is a typo, not a window.
    if (w < 320 || h < 240 || w > 16384 || h > 16384) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// "X,Y@FRAME", each a whole number, the frame from 1.
bool parseTap(const std::string& text, LaunchOptions::Tap& tap) {
    const auto comma = text.find(',');
    const auto at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma) {
        return false;
    }
    LaunchOptions::Tap parsed;
    if (!parseNumber(text.substr(0, comma), parsed.x) ||
        !parseNumber(text.substr(comma + 1, at - comma - 1), parsed.y) ||
        !parseNumber(text.substr(at + 1), parsed.frame) || parsed.x < 0 || parsed.y < 0 ||
        parsed.frame < 1) {
        return false;
    }
    tap = parsed;
    return true;
}

bool isSandboxCourse(const std::string& name, std::string& error) {
    if (copperleaf::modules::SandboxCourse::fromName(name)) {
        return true;
    }
    error =
        "--sandbox takes " + copperleaf::modules::SandboxCourse::names() + ", not '" + name + "'";
    return false;
}

} // namespace

std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    LaunchOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--physics-overlay") {
            options.physicsOverlay = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--seed") {
            uint32_t seed = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            if (!parseNumber(text, seed)) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + text + "'";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--frames" || arg == "--at-frame") {
            long frames = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            if (!parseNumber(text, frames) || frames < 0) {
                error = arg + " takes a frame count, not '" + text + "'";
                return std::nullopt;
            }
            if (arg == "--frames") {
                options.frames = frames;
            } else {
                options.screenshotFrame = frames;
            }
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) {
                return std::nullopt;
            }
        } else if (arg == "--window") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (!parseWindowSize(text, options.windowWidth, options.windowHeight)) {
                error = "--window takes WIDTHxHEIGHT such as 1280x720, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotFile)) {
                return std::nullopt;
            }
        } else if (arg == "--time-server") {
            if (!value(options.timeServer)) {
                return std::nullopt;
            }
        } else if (arg == "--record") {
            if (!value(options.recordFile)) {
                return std::nullopt;
            }
        } else if (arg == "--replay") {
            if (!value(options.replayFile)) {
                return std::nullopt;
            }
        } else if (arg == "--hash-trace") {
            if (!value(options.hashTraceFile)) {
                return std::nullopt;
            }
        } else if (arg == "--start-scene") {
            if (!value(options.startScene)) {
                return std::nullopt;
            }
            if (!SceneTable::isKnown(options.startScene)) {
                error = "--start-scene takes one of " + SceneTable::joinedNames() + ", not '" +
                        options.startScene + "'";
                return std::nullopt;
            }
        } else if (arg == "--sandbox") {
            if (!value(options.sandbox) || !isSandboxCourse(options.sandbox, error)) {
                return std::nullopt;
            }
        } else if (arg == "--tap") {
            if (!value(text)) {
                return std::nullopt;
            }
            Tap tap;
            if (!parseTap(text, tap)) {
                error = "--tap takes X,Y@FRAME such as 640,360@120 (window pixels from the top "
                        "left, frames from 1), not '" +
                        text + "'";
                return std::nullopt;
            }
            options.taps.push_back(tap);
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return std::nullopt;
        }
    }
    if (!options.taps.empty() && !options.headless) {
        error = "--tap works in headless runs only (add --headless)";
        return std::nullopt;
    }
    for (const Tap& tap : options.taps) {
        if (tap.x >= options.windowWidth || tap.y >= options.windowHeight) {
            error = "--tap " + std::to_string(tap.x) + "," + std::to_string(tap.y) +
                    " is outside the " + std::to_string(options.windowWidth) + "x" +
                    std::to_string(options.windowHeight) + " window";
            return std::nullopt;
        }
    }
    if (!options.screenshotFile.empty() && options.screenshotFrame < 0) {
        options.screenshotFrame = 1;
    }
    return options;
}

std::string LaunchOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless          run without a window or sound (tests, bots)\n"
           "  --seed N            seed every random source, for reproducible runs\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      keep saved data in DIR instead of the default folder\n"
           "  --window WxH        window size in pixels (default 1280x720)\n"
           "  --fullscreen        fill the screen\n"
           "  --screenshot FILE   save a PNG of the frame given by --at-frame (default 1)\n"
           "  --at-frame N        frame of the screenshot\n"
           "  --time-server HOST  NTP server the shop asks for the time\n"
           "                      (also TAVELORN_TIME_SERVER)\n"
           "  --start-scene NAME  after loading, open NAME instead of the main menu\n"
           "                      (" +
           SceneTable::joinedNames() +
           ")\n"
           "  --tap X,Y@FRAME     headless: tap window pixel X,Y (from the top left) at frame\n"
           "                      FRAME, lifting at the next; may be repeated (scripted runs)\n"
           "  --physics-overlay   draw the physics bodies and joints over the run\n"
           "  --sandbox NAME      the run is flat ground with one thing in front of the hero:\n"
           "                      catapult, glider, horse, an obstacle scene obstacle_L.N or\n"
           "                      simple_obstacle_N (named as its file)\n"
           "  --autoplay          the built-in player plays a whole session through touches\n"
           "                      (menu, a run, the end of the game, home), then quits\n"
           "  --record FILE       write the session's touches and keys to FILE, frame-stamped\n"
           "  --replay FILE       play a recording back as the session's input\n"
           "  --hash-trace FILE   write the state hash of every frame to FILE\n"
           "  --help              this text\n";
}

} // namespace tavelorn
