#pragma once

#include <optional>
#include <string>

namespace copperleaf::modules {

/// A developer's course: the run-up, then flat ground with one named thing in front of the
/// hero, then a plain hillside with nothing else on it, so that the thing can be watched,
/// played and screenshotted alone.
struct SandboxCourse {
    enum class Kind { None, Obstacle, SimpleObstacle, Catapult, Horse, Glider };

    Kind kind = Kind::None;
    /// The obstacle scene's id: a complex scene's by level and number (level 1 from 0, level 2
    /// from 17, level 3 from 32), a simple one's its file number minus one.
    int id = 0;

    bool isSet() const { return kind != Kind::None; }

    /// "catapult", "glider", "horse", a complex obstacle scene "obstacle_L.N" (level L from 1 to
    /// 3, N from 1 to 17, 15 or 25) or a simple one "simple_obstacle_N" (N from 1 to 20), as
    /// their files are named; nothing for any other name.
    static std::optional<SandboxCourse> fromName(const std::string& name);
    /// The accepted names, for messages.
    static std::string names();
};

} // namespace copperleaf::modules
