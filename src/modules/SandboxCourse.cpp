#include "modules/SandboxCourse.h"

#include <charconv>

namespace copperleaf::modules {

namespace {

const std::string simple_prefix = "simple_obstacle_";
constexpr int simple_obstacles = 20;

} // namespace

std::optional<SandboxCourse> SandboxCourse::fromName(const std::string& name) {
    if (name == "catapult") {
        return SandboxCourse{Kind::Catapult, 0};
    }
    if (name == "glider") {
        return SandboxCourse{Kind::Glider, 0};
    }
    if (name == "horse") {
        return SandboxCourse{Kind::Horse, 0};
    }
    if (name.size() > simple_prefix.size() && name.starts_with(simple_prefix)) {
        const char* first = name.data() + simple_prefix.size();
        const char* last = name.data() + name.size();
        int number = 0;
        auto [end, ec] = std::from_chars(first, last, number);
        if (ec == std::errc() && end == last && number >= 1 && number <= simple_obstacles) {
            return SandboxCourse{Kind::SimpleObstacle, number - 1};
        }
    }
    return std::nullopt;
}

std::string SandboxCourse::names() {
    return "catapult, glider, horse or simple_obstacle_1 ... simple_obstacle_20";
}

} // namespace copperleaf::modules
