/*
 * Holds one randomly drawn distance, reports once when it is passed, then moves it on by another
 * random gap.
 */
#include "stage/DistanceCue.h"

#include "engine/base/math/Random.h"

namespace tavelorn {

DistanceCue::DistanceCue() : next_(engine::Random::realRange(first_at, first_at + first_spread)) {}

bool DistanceCue::passed(float distance) {
    if (distance <= next_) {
        return false;
    }
    next_ += engine::Random::realRange(gap, gap + gap_spread);
    return true;
}

} // namespace tavelorn
