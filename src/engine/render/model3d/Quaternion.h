#pragma once

#include "engine/base/math/Mat4.h"

namespace engine {

/// A rotation as a unit quaternion (x, y, z, w), the form model files store. Plain data.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    /// The same rotation with unit length; the identity for a zero quaternion.
    Quaternion normalized() const;
    /// Spherical interpolation along the shorter arc, t in [0, 1].
    static Quaternion slerp(const Quaternion& from, const Quaternion& to, float t);
    /// The rotation matrix (normalising first).
    Mat4 toMat4() const;
    /// The rotation part of a matrix without shear, with its scale divided out.
    static Quaternion fromRotationMatrix(const Mat4& matrix);
};

} // namespace engine
