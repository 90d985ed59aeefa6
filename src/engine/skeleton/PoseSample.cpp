/*
 * Holds one track's weighted pose and blends another beneath it. reset() must size both samples
 * with the same counts before fadeOver(), which indexes them in parallel and overwrites this one.
 */
#include "engine/skeleton/PoseSample.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PoseSample::reset(size_t boneCount, size_t slotCount) {
    values.assign(boneCount * PropertyCount, 0.0f);
    weights.assign(boneCount * PropertyCount, 0.0f);
    attachments.assign(slotCount, nullptr);
    attachmentKeyed.assign(slotCount, 0);
}

void PoseSample::fadeOver(const PoseSample& from, float mix) {
    const float m = std::clamp(mix, 0.0f, 1.0f);
    for (size_t i = 0; i < values.size(); ++i) {
        const float fromWeight = from.weights[i] * (1.0f - m);
        const float toWeight = weights[i] * m;
        const float weight = fromWeight + toWeight;
        // Neither side contributes, so skip the division by weight below.
        if (weight <= 0.0f) {
            weights[i] = 0.0f;
            continue;
        }
        if (toWeight <= 0.0f) {
            values[i] = from.values[i];
        } else if (fromWeight > 0.0f) {
            // With both weights 1 and a mix of 0.25 the share is 0.25: rotations 170 and -170
            // differ by 20, giving 175.
            const float share = toWeight / weight;
            if (i % PropertyCount == Rotation) {
                values[i] = from.values[i] + angleBetween(from.values[i], values[i]) * share;
            } else {
                values[i] = from.values[i] + (values[i] - from.values[i]) * share;
            }
        }
        weights[i] = weight;
    }
    for (size_t slot = 0; slot < attachments.size(); ++slot) {
        if (attachmentKeyed[slot] == 0 && from.attachmentKeyed[slot] != 0) {
            attachments[slot] = from.attachments[slot];
            attachmentKeyed[slot] = 1;
        }
    }
}

float PoseSample::angleBetween(float a, float b) {
    const float delta = b - a;
    // Removes whole turns: -340 becomes 20, and exactly 180 becomes -180.
    return delta - 360.0f * std::floor((delta + 180.0f) / 360.0f);
}

} // namespace engine
