/*
 * Converts a double to int, testing NaN first because it compares false with both limits, so the
 * final cast receives only values that fit.
 */
#include "progression/Mission.h"

#include <cmath>
#include <limits>

namespace tavelorn::missions {

int Mission::truncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

} // namespace tavelorn::missions
