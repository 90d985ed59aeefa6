/*
 * Finds the key in force by binary search; the keys must already be sorted by time.
 */
#include "engine/skeleton/AttachmentTimeline.h"

#include <algorithm>

namespace engine {

const AttachmentTimeline::Key* AttachmentTimeline::keyAt(float time) const {
    // Of keys sharing a time, the last wins.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    return next == keys.begin() ? nullptr : &*(next - 1);
}

} // namespace engine
