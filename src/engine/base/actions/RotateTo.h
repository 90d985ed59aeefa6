#pragma once

#include "engine/base/actions/ActionInterval.h"
#include "engine/base/math/Vec3.h"

namespace engine {

/// Turns the node to an angle in degrees over the duration, the short way round (at most 180
/// degrees per axis), ending exactly at the given angle. The 2-D form sets the 2-D angle, the
/// 3-D form the three Euler angles.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, const Vec3& angles);
    bool initWithDuration(float duration, const Vec3& angles, bool is3D);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec3 end_;
    Vec3 start_;
    Vec3 delta_;
    bool is3D_ = false;
};

} // namespace engine
