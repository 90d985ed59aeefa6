#pragma once

#include "engine/base/math/Vec3.h"

namespace engine {

/// A 4 x 4 float matrix in column-major order (m[column * 4 + row]), the layout GL uniforms
/// take. Points are columns: a transform is applied as M * p, so A * B applies B first. Plain
/// data.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Mat4 IDENTITY;

    static Mat4 translation(const Vec3& offset);
    static Mat4 scaling(const Vec3& factors);
    /// Counter-clockwise about the axis when looking down it towards the origin (right hand).
    static Mat4 rotationX(float radians);
    static Mat4 rotationY(float radians);
    static Mat4 rotationZ(float radians);
    /// A right-handed perspective projection (the eye looks along -z) into GL clip space.
    static Mat4 perspective(float fieldOfViewYDegrees, float aspect, float nearPlane,
                            float farPlane);
    /// An orthographic projection of the box left..right, bottom..top, -near..-far.
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);

    Mat4 operator*(const Mat4& other) const;
    /// The point (w = 1) transformed, divided by the resulting w when it is not 1.
    Vec3 transformPoint(const Vec3& point) const;
    /// The direction (w = 0) transformed.
    Vec3 transformVector(const Vec3& vector) const;
    /// The inverse; the identity when the matrix is singular.
    Mat4 inverse() const;

    friend bool operator==(const Mat4&, const Mat4&) = default;
};

} // namespace engine
