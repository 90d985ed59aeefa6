#include "engine/skeleton/MixTable.h"

namespace engine {

void MixTable::setMix(const Animation* from, const Animation* to, float duration) {
    // Written as a negated comparison so that NaN removes the entry too.
    if (!(duration > 0.0f)) {
        mixes_.erase({from, to});
        return;
    }
    mixes_[{from, to}] = duration;
}

float MixTable::getMix(const Animation* from, const Animation* to) const {
    const auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

} // namespace engine
