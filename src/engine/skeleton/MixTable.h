#pragma once

#include <map>
#include <utility>

namespace engine {

struct Animation;

/// Cross-fade durations between pairs of animations of one skeleton, in seconds. A pair
/// without an entry uses the default (0: an immediate switch).
class MixTable {
public:
    /// A duration of 0 or less removes the pair's entry.
    void setMix(const Animation* from, const Animation* to, float duration);
    float getMix(const Animation* from, const Animation* to) const;

    void setDefaultMix(float duration) { defaultMix_ = duration > 0.0f ? duration : 0.0f; }
    float getDefaultMix() const { return defaultMix_; }

private:
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
    float defaultMix_ = 0.0f;
};

} // namespace engine
