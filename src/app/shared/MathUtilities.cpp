#include "app/shared/MathUtilities.h"

#include <cmath>

namespace tavelorn {

float MathUtilities::lerp(float a, float b, float t) {
    if (a == b) {
        return b;
    }
    return b * t + (1.0f - t) * a;
}

double MathUtilities::constrainAngle(double x) {
    double angle = std::fmod(x, 360.0);
    if (angle < 0.0) {
        angle += 360.0;
    }
    // A tiny negative remainder rounds up to exactly 360 when shifted, and fmod keeps the sign
    // of -0; both would fall outside [0, 360).
    if (angle >= 360.0 || angle == 0.0) {
        angle = 0.0;
    }
    return angle;
}

} // namespace tavelorn
