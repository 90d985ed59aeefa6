/*
 * Translates the name of a sandbox course into its kind and id, or into nothing when the name is
 * unknown. Fixed names are compared first, then the two numbered families are told apart by prefix
 * and their numbers parsed strictly. Numbers in names start at 1, ids at 0.
 */
#include "modules/SandboxCourse.h"

#include <charconv>

namespace copperleaf::modules {

namespace {

const std::string simple_prefix = "simple_obstacle_";
constexpr int simple_obstacles = 20;
const std::string complex_prefix = "obstacle_";
// Scenes per world level, and the id of each level's first.
constexpr int level_scenes[] = {17, 15, 25};
// Running sums of level_scenes: 17, then 17 + 15 = 32. Both tables must change together, as must
// the text in names().
constexpr int level_first_id[] = {0, 17, 32};

// A whole number from first to last (exclusive), or -1.
int numberIn(const char* first, const char* last) {
    int number = 0;
    auto [end, ec] = std::from_chars(first, last, number);
    // Requiring end == last rejects trailing characters, so "3x" gives -1 rather than 3.
    return ec == std::errc() && end == last && first != last && number >= 0 ? number : -1;
}

// "L.N" of a complex scene's name: its id, or -1.
int complexId(const std::string& levelAndNumber) {
    // Splits at the first dot; in "1.2.3" the rest, "2.3", then fails as a number.
    const auto dot = levelAndNumber.find('.');
    if (dot == std::string::npos) {
        return -1;
    }
    const char* text = levelAndNumber.data();
    const int level = numberIn(text, text + dot);
    const int number = numberIn(text + dot + 1, text + levelAndNumber.size());
    if (level < 1 || level > 3 || number < 1 || number > level_scenes[level - 1]) {
        return -1;
    }
    // The range test above keeps the table index valid. "2.3" gives 17 + 3 - 1 = 19, and "2.16"
    // was already refused because level 2 has 15 scenes.
    return level_first_id[level - 1] + number - 1;
}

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
    if (name.starts_with(simple_prefix)) {
        const int number = numberIn(name.data() + simple_prefix.size(), name.data() + name.size());
        if (number >= 1 && number <= simple_obstacles) {
            return SandboxCourse{Kind::SimpleObstacle, number - 1};
        }
        return std::nullopt;
    }
    if (name.starts_with(complex_prefix)) {
        const int id = complexId(name.substr(complex_prefix.size()));
        if (id >= 0) {
            return SandboxCourse{Kind::Obstacle, id};
        }
    }
    return std::nullopt;
}

std::string SandboxCourse::names() {
    return "catapult, glider, horse, obstacle_1.1 ... obstacle_3.25 or simple_obstacle_1 ... "
           "simple_obstacle_20";
}

} // namespace copperleaf::modules
