#pragma once

#include "engine/base/actions/ActionInterval.h"
#include "engine/base/math/Vec3.h"

namespace engine {

/// Turns the node by an angle in degrees over the duration: the 2-D angle, or the three Euler
/// angles of the 3-D rotation.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, const Vec3& deltaAngles);
    bool initWithDuration(float duration, const Vec3& deltaAngles, bool is3D);

    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec3 delta_;
    Vec3 start_;
    bool is3D_ = false;
};

} // namespace engine
