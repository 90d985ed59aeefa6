/*
 * Sums amounts in an int until the goal is met, then ignores further ones; reset does not clear
 * `completed`.
 */
#include "progression/TrickMission.h"

namespace tavelorn::missions {

void TrickMission::update(float amount) {
    if (completed) {
        return;
    }
    progressAmount = truncateToInt(static_cast<double>(progressAmount) + amount);
    if (progressAmount >= goal) {
        completed = true;
    }
}

void TrickMission::reset() {
    if (!multiRun) {
        progressAmount = 0;
    }
}

} // namespace tavelorn::missions
