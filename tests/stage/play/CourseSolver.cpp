/*
 * Searches for taps by trial: a run without taps shows where the hero fails, and a recursive
 * search adds one tap at a time before the latest failure. A passing list that survives small
 * shifts ends the search; a more fragile one is held as a fallback. The list found is then centred
 * tap by tap and run once more, and that last run decides whether a solution is reported. One run
 * counter is shared by the whole search and checked against the budget.
 */
#include "play/CourseSolver.h"

#include <algorithm>
#include <functional>

namespace playcheck {

namespace {

// How far back from a failure an input is looked for, and how finely (metres).
constexpr float LOOK_BACK = 26.0f;
constexpr float step = 0.5f;
constexpr int MAX_TAPS = 8;
// A solution is kept only when every tap still works this far off either way.
constexpr float wanted = 0.75f;

// Shifts one tap at a time, both ways, with the others held, so three taps cost up to six runs.
// These are added to runs without a budget check, so the total can end a little above the budget.
// An empty list passes.
bool robust(const Json::Value& scene, float speed, const std::vector<Tap>& taps, int& runs) {
    for (size_t i = 0; i < taps.size(); ++i) {
        for (float off : {-wanted, wanted}) {
            std::vector<Tap> moved = taps;
            moved[i].x += off;
            ++runs;
            if (!CourseRunner::run(scene, speed, moved).passed) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

CourseSolver::Solution CourseSolver::solve(const Json::Value& scene, float speed, int budget) {
    Solution best;
    int runs = 0;
    std::function<bool(const std::vector<Tap>&, const RunResult&)> search =
        [&](const std::vector<Tap>& taps, const RunResult& failed) -> bool {
        if (static_cast<int>(taps.size()) >= MAX_TAPS) {
            return false;
        }
        // A new tap goes at least 1 m after the last one, which keeps the list in order of x, as
        // centre needs for its neighbour bounds.
        const float earliest = taps.empty() ? -60.0f : taps.back().x + 1.0f;
        const bool slideFirst = failed.why.find("slid") != std::string::npos ||
                                failed.why.find("slidable") != std::string::npos;
        const char order[2] = {slideFirst ? 'S' : 'J', slideFirst ? 'J' : 'S'};
        struct Attempt {
            std::vector<Tap> taps;
            RunResult result;
        };
        std::vector<Attempt> progressed;
        for (char action : order) {
            // Walks backwards from the failure. With a failure at x = 40 and no earlier tap it
            // tries 39.5 down to 14, 52 places for each action.
            for (float x = failed.x - step; x >= std::max(earliest, failed.x - LOOK_BACK);
                 x -= step) {
                // Stops the search but not the result: a fragile solution already in best is still
                // used by solve.
                if (runs >= budget) {
                    return false;
                }
                std::vector<Tap> attempt = taps;
                attempt.push_back({x, action});
                const RunResult result = CourseRunner::run(scene, speed, attempt);
                ++runs;
                if (result.passed) {
                    if (!best.found) {
                        best.found = true;
                        best.taps = attempt;
                        best.result = result;
                    }
                    if (robust(scene, speed, attempt, runs)) {
                        best.taps = attempt;
                        best.result = result;
                        return true;
                    }
                    continue;
                }
                // Gains of 1 m or less don't count as progress, so they are not searched deeper.
                if (result.x > failed.x + 1.0f) {
                    progressed.push_back({attempt, result});
                }
            }
        }
        // Deeper from the attempts that got furthest first.
        std::stable_sort(
            progressed.begin(), progressed.end(),
            [](const Attempt& a, const Attempt& b) { return a.result.x > b.result.x; });
        // Without this cut each level could branch into dozens of attempts and use up the budget
        // on the first few.
        if (progressed.size() > 6) {
            progressed.resize(6);
        }
        for (const Attempt& attempt : progressed) {
            if (search(attempt.taps, attempt.result)) {
                return true;
            }
        }
        return false;
    };

    const RunResult first = CourseRunner::run(scene, speed, {});
    ++runs;
    if (first.passed) {
        best.found = true;
        best.result = first;
    } else {
        search({}, first);
    }
    best.runs = runs;
    if (best.found) {
        best.slack = centre(scene, speed, best.taps);
        // Centring has moved the taps, so the stored result no longer belongs to them. Neither
        // this run nor those inside centre are counted in best.runs.
        best.result = CourseRunner::run(scene, speed, best.taps);
        best.found = best.result.passed;
    } else {
        best.result = first;
    }
    return best;
}

std::vector<float> CourseSolver::centre(const Json::Value& scene, float speed,
                                        std::vector<Tap>& taps) {
    // Each tap in turn (the others held) is tried over a stretch around where it is; it goes
    // to the middle of the longest run of places that work.
    constexpr float stepX = 0.25f;
    // 36 steps of 0.25 m reach 9 m either way, 73 places for each tap.
    constexpr int reach = 36;
    std::vector<float> slack(taps.size(), 0.0f);
    for (size_t i = 0; i < taps.size(); ++i) {
        const float at = taps[i].x;
        const float lower = i == 0 ? -60.0f : taps[i - 1].x;
        const float upper = i + 1 < taps.size() ? taps[i + 1].x : 1e9f;
        int bestStart = 0;
        int bestLength = 0;
        int runStart = 0;
        int runLength = 0;
        for (int k = -reach; k <= reach; ++k) {
            std::vector<Tap> moved = taps;
            moved[i].x = at + stepX * static_cast<float>(k);
            // The place the tap already has counts as working without a run, so the list given
            // must be a passing one. The strict bounds keep a tap from reaching or crossing its
            // neighbours.
            const bool works = moved[i].x > lower && moved[i].x < upper &&
                               (k == 0 || CourseRunner::run(scene, speed, moved).passed);
            if (works) {
                runStart = runLength == 0 ? k : runStart;
                ++runLength;
                // Prefer the run that holds the original place when lengths tie.
                if (runLength > bestLength) {
                    bestLength = runLength;
                    bestStart = runStart;
                }
            } else {
                runLength = 0;
            }
        }
        // With the tap at 20, a start of -3 and a length of 9, the places run from 19.25 to 21.25;
        // the tap goes to 20.25 with a slack of 1.
        const float first = at + stepX * static_cast<float>(bestStart);
        const float span = stepX * static_cast<float>(bestLength - 1);
        taps[i].x = first + span / 2.0f;
        slack[i] = span / 2.0f;
    }
    return slack;
}

} // namespace playcheck
