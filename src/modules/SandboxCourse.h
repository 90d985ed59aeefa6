#pragma once

#include <optional>
#include <string>

namespace copperleaf::modules {

/// A developer's course: the run-up, then flat ground with one named thing in front of the
/// hero, then a plain hillside with nothing else on it, so that the thing can be watched,
/// played and screenshotted alone.
struct SandboxCourse {
    enum class Kind { None, SimpleObstacle, Catapult, Horse, Glider };

    Kind kind = Kind::None;
    /// The simple obstacle's id (its file number minus one).
    int id = 0;

    bool isSet() const { return kind != Kind::None; }

    /// "catapult", "glider", "horse" or a simple obstacle scene "simple_obstacle_N" (N from 1
    /// to 20); nothing for any other name.
    static std::optional<SandboxCourse> fromName(const std::string& name);
    /// The accepted names, for messages.
    static std::string names();
};

} // namespace copperleaf::modules
