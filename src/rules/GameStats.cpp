#include "rules/GameStats.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavelorn {

int GameStats::getTotalScore() const {
    // Summed in 64 bits: int overflow is undefined, and a wrapped total would show a negative
    // score and could lower the highscore.
    const int64_t total = int64_t{distanceTraveled} + trickScore + 20 * int64_t{thundersCollected} +
                          50 * int64_t{adrenalineCollected} + 2000 * int64_t{questCompleted} +
                          5000 * int64_t{treasuresFound};
    const int64_t low = std::numeric_limits<int>::min();
    const int64_t high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(total, low, high));
}

int GameStats::getThundersEarned() const {
    const int64_t earned = int64_t{thundersCollected} + missionRewards;
    const int64_t low = std::numeric_limits<int>::min();
    const int64_t high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(earned, low, high));
}

} // namespace tavelorn
