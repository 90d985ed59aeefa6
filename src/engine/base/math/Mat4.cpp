/*
 * Builds, combines, applies and inverts 4x4 transforms stored column by column, so the element at
 * a row and column is m[column * 4 + row] and a translation sits in m[12] to m[14]. The builders
 * start from a default-constructed Mat4 and write just the elements that differ from the identity.
 * Their results are chained with operator*, then applied by transformPoint() or transformVector();
 * inverse() undoes them.
 */
#include "engine/base/math/Mat4.h"

#include <cmath>

namespace engine {

const Mat4 Mat4::IDENTITY{};

Mat4 Mat4::translation(const Vec3& offset) {
    Mat4 result;
    result.m[12] = offset.x;
    result.m[13] = offset.y;
    result.m[14] = offset.z;
    return result;
}

Mat4 Mat4::scaling(const Vec3& factors) {
    Mat4 result;
    result.m[0] = factors.x;
    result.m[5] = factors.y;
    result.m[10] = factors.z;
    return result;
}

Mat4 Mat4::rotationX(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Mat4 result;
    result.m[5] = c;
    result.m[6] = s;
    result.m[9] = -s;
    result.m[10] = c;
    return result;
}

// The minus sign sits below the diagonal here, unlike in the X and Z rotations: a positive quarter
// turn takes +Z to +X, and +X to -Z.
Mat4 Mat4::rotationY(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Mat4 result;
    result.m[0] = c;
    result.m[2] = -s;
    result.m[8] = s;
    result.m[10] = c;
    return result;
}

// A positive quarter turn takes (1, 0, 0) to (0, 1, 0), counter-clockwise when +X points right and
// +Y up.
Mat4 Mat4::rotationZ(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Mat4 result;
    result.m[0] = c;
    result.m[1] = s;
    result.m[4] = -s;
    result.m[5] = c;
    return result;
}

Mat4 Mat4::perspective(float fieldOfViewYDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 rather than 180 halves the angle while converting it to radians: 90 degrees
    // becomes a quarter of pi, and f is 1.
    const float f = 1.0f / std::tan(fieldOfViewYDegrees * 3.14159265358979f / 360.0f);
    Mat4 result;
    result.m[0] = f / aspect;
    result.m[5] = f;
    // Together with m[14] this maps the near plane to -1 and the far plane to 1 after the division
    // by w. With planes at 1 and 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1, and z = -3
    // gives 3 / 3.
    result.m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    // Makes w equal to -z, the distance in front of a viewer looking down -Z; m[15] must be
    // cleared so that the identity's 1 is not added.
    result.m[11] = -1.0f;
    result.m[14] = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    result.m[15] = 0.0f;
    return result;
}

// Maps the box to -1..1 on each axis. With left 0 and right 200, m[0] is 0.01 and m[12] is -1, so
// x = 200 lands on 1. The two bounds of each pair must differ, as their difference is a divisor.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearPlane,
                        float farPlane) {
    Mat4 result;
    result.m[0] = 2.0f / (right - left);
    result.m[5] = 2.0f / (top - bottom);
    result.m[10] = -2.0f / (farPlane - nearPlane);
    result.m[12] = -(right + left) / (right - left);
    result.m[13] = -(top + bottom) / (top - bottom);
    result.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return result;
}

// The right-hand matrix acts on a point first: translation by 10 along x times scaling by 2 takes
// x = 1 to 12, while the reverse order gives 22.
Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m[k * 4 + row] * other.m[column * 4 + k];
            }
            result.m[column * 4 + row] = sum;
        }
    }
    return result;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Affine matrices give w = 1 and need no division. A point with w = 0 has no finite
    // projection, so its coordinates come back undivided.
    if (w != 1.0f && w != 0.0f) {
        return {x / w, y / w, z / w};
    }
    return {x, y, z};
}

// Leaves out m[12] to m[14] and the division by w, so directions and offsets are rotated and
// scaled but not moved.
Vec3 Mat4::transformVector(const Vec3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion; doubles keep the small determinants of tiny-scale nodes accurate.
    double inv[16];
    const float* a = m;
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The cofactors are stored already transposed, so the first column of the matrix pairs with
    // inv[0], inv[4], inv[8] and inv[12]. For a scaling by (2, 4, 5), inv[0] is 20 and det is 40,
    // which makes the first element of the result 0.5.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A matrix that cannot be inverted, such as a scaling with a zero factor, yields a
    // default-constructed Mat4 instead of infinities or NaNs; callers get no other signal.
    if (det == 0.0 || !std::isfinite(det)) {
        return {};
    }
    Mat4 result;
    for (int i = 0; i < 16; ++i) {
        result.m[i] = static_cast<float>(inv[i] / det);
    }
    return result;
}

} // namespace engine
