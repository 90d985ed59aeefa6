#pragma once

namespace tavelorn {

/// Three floats. In placement lists the third value is not a coordinate but what the list says
/// (an obstacle id, a kind, an angle in degrees).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const Vec3&, const Vec3&) = default;
};

} // namespace tavelorn
