/*
 * Rotation arithmetic for model nodes: blending two rotations and converting to and from
 * column-by-column matrices. The formulas hold only for unit quaternions, so inputs or results
 * pass through normalized(), which also absorbs zero and non-finite values.
 */
#include "engine/render/model3d/Quaternion.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    // Written as a negated test so that a NaN length, for which every comparison is false, also
    // gives the default quaternion.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return {};
    }
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::slerp(const Quaternion& from, const Quaternion& to, float t) {
    Quaternion a = from.normalized();
    Quaternion b = to.normalized();
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way round.
    if (cosine < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly parallel: the linear blend is exact enough and avoids dividing by ~0.
    if (cosine < 0.9995f) {
        // The angle is half the turn between the rotations. For 90 degrees apart and t = 0.5 it is
        // 45 degrees, and both weights are sin 22.5 / sin 45, about 0.54.
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb)
        .normalized();
}

Mat4 Quaternion::toMat4() const {
    const Quaternion q = normalized();
    Mat4 r;
    r.m[0] = 1 - 2 * (q.y * q.y + q.z * q.z);
    r.m[1] = 2 * (q.x * q.y + q.z * q.w);
    r.m[2] = 2 * (q.x * q.z - q.y * q.w);
    r.m[4] = 2 * (q.x * q.y - q.z * q.w);
    r.m[5] = 1 - 2 * (q.x * q.x + q.z * q.z);
    r.m[6] = 2 * (q.y * q.z + q.x * q.w);
    r.m[8] = 2 * (q.x * q.z + q.y * q.w);
    r.m[9] = 2 * (q.y * q.z - q.x * q.w);
    r.m[10] = 1 - 2 * (q.x * q.x + q.y * q.y);
    return r;
}

// Divides each axis column by its length first, so a scaled matrix still gives a pure rotation; a
// column of zero length stays zero.
Quaternion Quaternion::fromRotationMatrix(const Mat4& matrix) {
    float c[3][3];
    for (int column = 0; column < 3; ++column) {
        const float length = std::sqrt(matrix.m[column * 4] * matrix.m[column * 4] +
                                       matrix.m[column * 4 + 1] * matrix.m[column * 4 + 1] +
                                       matrix.m[column * 4 + 2] * matrix.m[column * 4 + 2]);
        for (int row = 0; row < 3; ++row) {
            c[column][row] = length > 0.0f ? matrix.m[column * 4 + row] / length : 0.0f;
        }
    }
    // c[column][row]; the classic branch on the largest diagonal term keeps it stable.
    const float trace = c[0][0] + c[1][1] + c[2][2];
    Quaternion q;
    // The identity has trace 3, so s = 4 and w = 1. A half turn about x has trace -1 and w = 0,
    // which could not be divided by; the next branch gives s = 4 and x = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(c[1][2] - c[2][1]) / s, (c[2][0] - c[0][2]) / s, (c[0][1] - c[1][0]) / s, 0.25f * s};
    } else if (c[0][0] > c[1][1] && c[0][0] > c[2][2]) {
        const float s = std::sqrt(1.0f + c[0][0] - c[1][1] - c[2][2]) * 2.0f;
        q = {0.25f * s, (c[1][0] + c[0][1]) / s, (c[2][0] + c[0][2]) / s, (c[1][2] - c[2][1]) / s};
    } else if (c[1][1] > c[2][2]) {
        const float s = std::sqrt(1.0f + c[1][1] - c[0][0] - c[2][2]) * 2.0f;
        q = {(c[1][0] + c[0][1]) / s, 0.25f * s, (c[2][1] + c[1][2]) / s, (c[2][0] - c[0][2]) / s};
    } else {
        const float s = std::sqrt(1.0f + c[2][2] - c[0][0] - c[1][1]) * 2.0f;
        q = {(c[2][0] + c[0][2]) / s, (c[2][1] + c[1][2]) / s, 0.25f * s, (c[0][1] - c[1][0]) / s};
    }
    return q.normalized();
}

} // namespace engine
