/*
 * Turns the command line into a LaunchOptions value, or into a one-line error. parse() walks the
 * arguments once and sorts each into one of three groups: flagOf() finds switches, textOf() finds
 * options kept word for word, and isChecked() names those whose value parseChecked() has to
 * accept. Rules that involve several options are tested after the walk, because the options may
 * come in any order. The small parsers at the top report failure by returning false, and the
 * messages are worded by their callers.
 */
#include "app/LaunchOptions.h"

#include <charconv>
#include <limits>
#include <string>

#include "app/SceneTable.h"
#include "modules/SandboxCourse.h"

namespace tavelorn {
namespace {

// Accepts the text only if the number uses all of it: "12" passes, "12x", " 12" and "+12" do not.
// A value too large for T is refused as well, as is a minus sign when T is unsigned. On failure
// out may already have been changed ("12x" leaves 12 in it), so it counts only when the result is
// true.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && !text.empty();
}

// Splits at the first 'x', so "1280x720" gives 1280 and 720, while "1280x720x2" fails because
// "720x2" is not a number. width and height are written only on success, which lets the caller
// pass the option fields directly.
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
    // For "640,360@120" the comma is at 3 and the '@' at 7, so Y is the 7 - 3 - 1 = 3 characters
    // from index 4, "360", and the frame is everything from index 8, "120".
    const auto comma = text.find(',');
    const auto at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma) {
        return false;
    }
    // Filled on the side and copied at the end, so a refused text leaves tap untouched. Only the
    // lower bounds are tested here; parse() compares with the window once its size is final.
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

// What fromName() returns serves only as a yes or no here; the options keep the name itself. error
// is written only when the name is refused.
bool isSandboxCourse(const std::string& name, std::string& error) {
    if (copperleaf::modules::SandboxCourse::fromName(name)) {
        return true;
    }
    error =
        "--sandbox takes " + copperleaf::modules::SandboxCourse::names() + ", not '" + name + "'";
    return false;
}

// Options that only switch something on; null for any other.
bool* flagOf(const std::string& arg, LaunchOptions& options) {
    // The pointers lead into the caller's options, so the result is for immediate use and parse()
    // sets the flag through it. Both spellings of help share one field.
    const std::pair<const char*, bool*> flags[] = {
        {"--headless", &options.headless}, {"--fullscreen", &options.fullscreen},
        {"--autoplay", &options.autoplay}, {"--physics-overlay", &options.physicsOverlay},
        {"--help", &options.help},         {"-h", &options.help},
    };
    for (const auto& [name, flag] : flags) {
        if (arg == name) {
            return flag;
        }
    }
    return nullptr;
}

// Options whose value is kept as given (paths, a host name); null for any other.
std::string* textOf(const std::string& arg, LaunchOptions& options) {
    // As in flagOf(), the result points into the caller's options. An option added here needs no
    // further code in parse(), since its value is stored unchecked.
    const std::pair<const char*, std::string*> texts[] = {
        {"--data-dir", &options.dataDir},       {"--screenshot", &options.screenshotFile},
        {"--time-server", &options.timeServer}, {"--record", &options.recordFile},
        {"--replay", &options.replayFile},      {"--hash-trace", &options.hashTraceFile},
    };
    for (const auto& [name, text] : texts) {
        if (arg == name) {
            return text;
        }
    }
    return nullptr;
}

// Options whose value is checked before it is kept.
bool isChecked(const std::string& arg) {
    // Each name listed here needs a branch in parseChecked(). Without one, the option would be
    // accepted and its value silently dropped, because parseChecked() ends by returning true.
    for (const char* name : {"--seed", "--frames", "--at-frame", "--window", "--producer-delay",
                             "--start-scene", "--sandbox", "--tap"}) {
        if (arg == name) {
            return true;
        }
    }
    return false;
}

// Parses the value of an option isChecked() knows; false with `error` set when it is refused.
bool parseChecked(const std::string& arg, const std::string& text, LaunchOptions& options,
                  std::string& error) {
    if (arg == "--seed") {
        // The 32-bit type sets the range: "4294967295" fits, "4294967296" and "-1" are refused.
        // The field stays empty without the option, so a seed of 0 differs from no seed.
        uint32_t seed = 0;
        if (!parseNumber(text, seed)) {
            error = "--seed takes a whole number from 0 to 4294967295, not '" + text + "'";
            return false;
        }
        options.seed = seed;
    } else if (arg == "--frames" || arg == "--at-frame") {
        // The two options share this check, so the message is built from arg. Zero is accepted.
        long frames = 0;
        if (!parseNumber(text, frames) || frames < 0) {
            error = arg + " takes a frame count, not '" + text + "'";
            return false;
        }
        if (arg == "--frames") {
            options.frames = frames;
        } else {
            options.screenshotFrame = frames;
        }
    } else if (arg == "--window") {
        if (!parseWindowSize(text, options.windowWidth, options.windowHeight)) {
            error = "--window takes WIDTHxHEIGHT such as 1280x720, not '" + text + "'";
            return false;
        }
    } else if (arg == "--producer-delay") {
        if (!parseNumber(text, options.producerDelayMs) || options.producerDelayMs < 0 ||
            options.producerDelayMs > 10000) {
            error = "--producer-delay takes milliseconds from 0 to 10000, not '" + text + "'";
            return false;
        }
    } else if (arg == "--start-scene") {
        // Tested here because SceneTable::create() would quietly open the main menu for an unknown
        // name.
        if (!SceneTable::isKnown(text)) {
            error =
                "--start-scene takes one of " + SceneTable::joinedNames() + ", not '" + text + "'";
            return false;
        }
        options.startScene = text;
    } else if (arg == "--sandbox") {
        options.sandbox = text;
        return isSandboxCourse(text, error);
    } else if (arg == "--tap") {
        LaunchOptions::Tap tap;
        if (!parseTap(text, tap)) {
            error = "--tap takes X,Y@FRAME such as 640,360@120 (window pixels from the top "
                    "left, frames from 1), not '" +
                    text + "'";
            return false;
        }
        // Taps add up in the order given, whereas repeating one of the other valued options
        // replaces the earlier value: "--seed 1 --seed 2" leaves 2.
        options.taps.push_back(tap);
    }
    return true;
}

} // namespace

std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    LaunchOptions options;
    // Starts at 1 because args[0] is the program.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (bool* flag = flagOf(arg, options)) {
            *flag = true;
            continue;
        }
        // Every other option takes a value.
        std::string* text = textOf(arg, options);
        if (text == nullptr && !isChecked(arg)) {
            error = "unknown option '" + arg + "' (see --help)";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The extra increment consumes the value, so the loop continues with the next option.
        // Whatever follows is taken as the value, even if it begins with dashes.
        const std::string& value = args[++i];
        if (text != nullptr) {
            *text = value;
        } else if (!parseChecked(arg, value, options, error)) {
            return std::nullopt;
        }
    }
    // Tested after the loop, since --headless may follow --tap on the command line.
    if (!options.taps.empty() && !options.headless) {
        error = "--tap works in headless runs only (add --headless)";
        return std::nullopt;
    }
    for (const Tap& tap : options.taps) {
        // Pixels count from 0, so a 1280x720 window takes taps up to 1279,719, and 1280,719 is
        // refused. The size is the one from --window, wherever it stood.
        if (tap.x >= options.windowWidth || tap.y >= options.windowHeight) {
            error = "--tap " + std::to_string(tap.x) + "," + std::to_string(tap.y) +
                    " is outside the " + std::to_string(options.windowWidth) + "x" +
                    std::to_string(options.windowHeight) + " window";
            return std::nullopt;
        }
    }
    // A negative frame means that --at-frame was not given, so the screenshot falls on frame 1. An
    // explicit "--at-frame 0" is kept as 0.
    if (!options.screenshotFile.empty() && options.screenshotFrame < 0) {
        options.screenshotFrame = 1;
    }
    return options;
}

// The scene names come from SceneTable, so a new scene shows up by itself. The default window size
// is plain text here and has to be changed together with windowWidth and windowHeight.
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
           "  --producer-delay MS every world segment is made MS milliseconds late (a check\n"
           "                      that a seeded session plays the same whatever the timing)\n"
           "  --help              this text\n";
}

} // namespace tavelorn
