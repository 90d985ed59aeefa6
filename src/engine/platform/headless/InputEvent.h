#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace engine {

/// One piece of input as a recording keeps it: a finger's phase at a design point, or a key,
/// stamped with the frame before which it arrived. Plain data.
///
/// As text, one event per line: "FRAME began|moved|ended|cancelled FINGER X Y" or
/// "FRAME keydown|keyup CODE"; '#' starts a comment line.
struct InputEvent {
    enum class Kind { BEGAN, MOVED, ENDED, CANCELLED, KEY_DOWN, KEY_UP };

    unsigned frame = 0;
    Kind kind = Kind::BEGAN;
    /// The platform's finger for touches, the KeyCode for keys.
    int64_t code = 0;
    float x = 0.0f;
    float y = 0.0f;

    bool isKey() const { return kind == Kind::KEY_DOWN || kind == Kind::KEY_UP; }

    /// Positions are written with enough digits to read back the same float.
    void write(std::ostream& out) const;
    /// Nothing, with `error` set, for a line that is not an event.
    static std::optional<InputEvent> parse(const std::string& line, std::string& error);

    bool operator==(const InputEvent& other) const = default;
};

} // namespace engine
