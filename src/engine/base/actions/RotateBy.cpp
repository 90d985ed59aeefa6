/*
 * Turns the target by a fixed amount, always computed from the rotation read at start. Rotation
 * set by others meanwhile is therefore overwritten, unlike in MoveBy.
 */
#include "engine/base/actions/RotateBy.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return createObjectWith(new RotateBy(), [&](RotateBy& r) {
        return r.initWithDuration(duration, Vec3(0.0f, 0.0f, deltaAngle), false);
    });
}

RotateBy* RotateBy::create(float duration, const Vec3& deltaAngles) {
    return createObjectWith(new RotateBy(), [&](RotateBy& r) {
        return r.initWithDuration(duration, deltaAngles, true);
    });
}

bool RotateBy::initWithDuration(float duration, const Vec3& deltaAngles, bool is3D) {
    ActionInterval::initWithDuration(duration);
    delta_ = deltaAngles;
    // Selects the setter in update and the create overload in clone; the 2-D form uses only the z
    // component.
    is3D_ = is3D;
    return true;
}

RotateBy* RotateBy::clone() const {
    return is3D_ ? create(getDuration(), delta_) : create(getDuration(), delta_.z);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation3D();
}

void RotateBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    if (is3D_) {
        target_->setRotation3D(start_ + delta_ * t);
    } else {
        // From 30 with a delta of 90, t = 0.5 gives 75. The sum is not wrapped, so a delta of 720
        // runs through two full turns.
        target_->setRotation(start_.z + delta_.z * t);
    }
}

} // namespace engine
