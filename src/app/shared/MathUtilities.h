#pragma once

namespace tavelorn {

/// Small numeric helpers shared by the game's subsystems.
class MathUtilities {
public:
    /// Linear interpolation from a (t = 0) to b (t = 1); exactly b when a equals b.
    static float lerp(float a, float b, float t);

    /// x wrapped into [0, 360) in double precision. Never returns 360 or -0. A value that is not
    /// finite gives NaN.
    static double constrainAngle(double x);
};

} // namespace tavelorn
