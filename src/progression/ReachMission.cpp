/*
 * Keeps the latest amount, even a lower one, until the goal is met; reset does not clear
 * `completed`.
 */
#include "progression/ReachMission.h"

namespace tavelorn::missions {

void ReachMission::update(float amount) {
    if (completed) {
        return;
    }
    progressAmount = amount;
    if (static_cast<float>(goal) <= amount) {
        completed = true;
    }
}

void ReachMission::reset() {
    if (!multiRun) {
        progressAmount = 0.0f;
    }
}

} // namespace tavelorn::missions
