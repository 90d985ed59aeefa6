#include "engine/skeleton/BoneTimeline.h"

#include <algorithm>

namespace engine {

namespace {

double cubic(double p0, double p1, double p2, double p3, double s) {
    const double r = 1.0 - s;
    return r * r * r * p0 + 3.0 * r * r * s * p1 + 3.0 * r * s * s * p2 + s * s * s * p3;
}

// The curve's value where its time coordinate equals `time`. The reader keeps the control
// times inside the segment, so the time coordinate never decreases and bisection finds the
// one parameter; 24 halvings put it within float resolution of the segment.
float bezierValue(const Keyframe& from, const Keyframe& to, int channel, float time) {
    const Keyframe::BezierControls& c = from.bezier[size_t(channel)];
    double low = 0.0;
    double high = 1.0;
    for (int i = 0; i < 24; ++i) {
        const double mid = 0.5 * (low + high);
        if (cubic(from.time, c.time1, c.time2, to.time, mid) < time) {
            low = mid;
        } else {
            high = mid;
        }
    }
    const double s = 0.5 * (low + high);
    return float(
        cubic(from.values[size_t(channel)], c.value1, c.value2, to.values[size_t(channel)], s));
}

} // namespace

bool BoneTimeline::evaluate(float time, float out[2]) const {
    if (keys.empty() || !(time >= keys.front().time)) {
        return false;
    }
    // The last key at or before `time`.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& from = *(next - 1);
    if (next == keys.end() || from.curve == Keyframe::Curve::Stepped) {
        out[0] = from.values[0];
        out[1] = from.values[1];
        return true;
    }
    const Keyframe& to = *next;
    for (int channel = 0; channel < channels(); ++channel) {
        const auto c = size_t(channel);
        if (from.curve == Keyframe::Curve::Bezier) {
            out[channel] = bezierValue(from, to, channel, time);
        } else {
            const float span = to.time - from.time;
            const float percent = span > 0.0f ? (time - from.time) / span : 1.0f;
            out[channel] = from.values[c] + (to.values[c] - from.values[c]) * percent;
        }
    }
    if (channels() == 1) {
        out[1] = from.values[1];
    }
    return true;
}

} // namespace engine
