/*
 * Converts input events to and from single lines of text, so that a recorded session reads back as
 * equal events. Writing and parsing share one table of kind names, and both leave out the position
 * for keys.
 */
#include "engine/platform/headless/InputEvent.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string_view>

namespace engine {
namespace {

// Must keep the order of InputEvent::Kind: write() indexes it by kind and parse() casts the index
// back, so index 4, "keydown", is KEY_DOWN.
constexpr std::array<std::string_view, 6> KIND_NAMES = {"began",     "moved",   "ended",
                                                        "cancelled", "keydown", "keyup"};

} // namespace

void InputEvent::write(std::ostream& out) const {
    out << frame << ' ' << KIND_NAMES[static_cast<size_t>(kind)] << ' ' << code;
    if (!isKey()) {
        // %.9g round-trips every float.
        char position[64];
        std::snprintf(position, sizeof position, " %.9g %.9g", static_cast<double>(x),
                      static_cast<double>(y));
        out << position;
    }
    out << '\n';
}

std::optional<InputEvent> InputEvent::parse(const std::string& line, std::string& error) {
    std::istringstream in(line);
    InputEvent event;
    std::string kind;
    // Signed and wider than the field, so that "-1" is seen as negative instead of wrapping to a
    // huge unsigned frame.
    long long frame = -1;
    if (!(in >> frame >> kind >> event.code) || frame < 0 ||
        frame > std::numeric_limits<unsigned>::max()) {
        error = "expected FRAME KIND CODE";
        return std::nullopt;
    }
    event.frame = static_cast<unsigned>(frame);
    bool known = false;
    for (size_t i = 0; i < KIND_NAMES.size(); ++i) {
        if (kind == KIND_NAMES[i]) {
            event.kind = static_cast<Kind>(i);
            known = true;
        }
    }
    if (!known) {
        error = "unknown kind \"" + kind + "\"";
        return std::nullopt;
    }
    if (!event.isKey()) {
        // strtof rather than >> float: the stream refuses subnormals on some libraries.
        std::string xs;
        std::string ys;
        if (!(in >> xs >> ys)) {
            error = "a touch needs X and Y";
            return std::nullopt;
        }
        char* xEnd = nullptr;
        char* yEnd = nullptr;
        event.x = std::strtof(xs.c_str(), &xEnd);
        event.y = std::strtof(ys.c_str(), &yEnd);
        // strtof stops at the first character it cannot use: "1.5x" leaves xEnd on the "x", and
        // the line is refused.
        if (*xEnd != '\0' || *yEnd != '\0') {
            error = "X and Y must be numbers";
            return std::nullopt;
        }
    }
    // Catches surplus words, such as the 7 in "3 keydown 32 7".
    std::string rest;
    if (in >> rest) {
        error = "unexpected \"" + rest + "\" at the end";
        return std::nullopt;
    }
    return event;
}

} // namespace engine
