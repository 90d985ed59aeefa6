#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// One key of a bone timeline: the values at `time`, and how they move on to the next key.
struct Keyframe {
    enum class Curve : uint8_t { Linear, Stepped, Bezier };

    /// The two inner control points of one channel's cubic Bézier from this key to the next, as
    /// absolute (time, value) pairs. The times lie between the two keys' times.
    struct BezierControls {
        float time1 = 0.0f;
        float value1 = 0.0f;
        float time2 = 0.0f;
        float value2 = 0.0f;
    };

    float time = 0.0f;
    /// Rotate uses values[0] (degrees); translate and scale use x = values[0], y = values[1].
    std::array<float, 2> values{};
    Curve curve = Curve::Linear;
    std::array<BezierControls, 2> bezier{};
};

} // namespace engine
