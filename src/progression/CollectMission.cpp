/*
 * Adds amounts to a mission's progress until the goal completes it, after which updates are
 * ignored; reset zeroes single-run progress but leaves the completed flag alone.
 */
#include "progression/CollectMission.h"

namespace tavelorn::missions {

void CollectMission::update(float amount) {
    if (completed) {
        return;
    }
    progressAmount = truncateToInt(static_cast<double>(progressAmount) + amount);
    if (progressAmount >= goal) {
        completed = true;
    }
}

void CollectMission::reset() {
    if (!multiRun) {
        progressAmount = 0;
    }
}

} // namespace tavelorn::missions
