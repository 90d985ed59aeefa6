#pragma once

#include <vector>

#include <json/value.h>

#include "play/CourseRunner.h"

namespace playcheck {

/// Looks for taps that carry the game's hero through a scene: run, see where it fails, try a
/// jump or a slide at each moment before that point, and go deeper from the attempts that got
/// further. Slow (hundreds of runs); used to record solutions, which the tests replay.
class CourseSolver {
public:
    struct Solution {
        bool found = false;
        std::vector<Tap> taps;
        /// For each tap, how far (metres) it may move either way with the run still passing,
        /// after each tap was moved to the middle of its window.
        std::vector<float> slack;
        RunResult result;
        int runs = 0;
    };

    static Solution solve(const Json::Value& scene, float speed, int budget = 4000);

    /// Moves each tap of a passing list to the middle of the frames where it still works
    /// (the others held), and returns how far it may move from there.
    static std::vector<float> centre(const Json::Value& scene, float speed, std::vector<Tap>& taps);
};

} // namespace playcheck
