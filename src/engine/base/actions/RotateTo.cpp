/*
 * Turns the target to absolute angles, taking the shorter way round on each axis separately. The
 * turn is fixed at start from the rotation found there, and update interpolates along it.
 */
#include "engine/base/actions/RotateTo.h"

#include <cmath>

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {
namespace {

float shortestTurn(float from, float to) {
    // fmod leaves a value strictly between -360 and 360, so one correction brings it into [-180,
    // 180]. From 350 to 10 the difference -340 becomes 20; exactly half a turn keeps its sign.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn < -180.0f) {
        turn += 360.0f;
    }
    return turn;
}

} // namespace

RotateTo* RotateTo::create(float duration, float angle) {
    return createObjectWith(new RotateTo(), [&](RotateTo& r) {
        return r.initWithDuration(duration, Vec3(0.0f, 0.0f, angle), false);
    });
}

RotateTo* RotateTo::create(float duration, const Vec3& angles) {
    return createObjectWith(
        new RotateTo(), [&](RotateTo& r) { return r.initWithDuration(duration, angles, true); });
}

bool RotateTo::initWithDuration(float duration, const Vec3& angles, bool is3D) {
    ActionInterval::initWithDuration(duration);
    end_ = angles;
    is3D_ = is3D;
    return true;
}

RotateTo* RotateTo::clone() const {
    return is3D_ ? create(getDuration(), end_) : create(getDuration(), end_.z);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation3D();
    delta_ = Vec3(shortestTurn(start_.x, end_.x), shortestTurn(start_.y, end_.y),
                  shortestTurn(start_.z, end_.z));
}

void RotateTo::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // The path may end a full turn away from end_: 350 plus 20 is 370, while the last step writes
    // the requested 10.
    const Vec3 angles = t == 1.0f ? end_ : start_ + delta_ * t;
    if (is3D_) {
        target_->setRotation3D(angles);
    } else {
        target_->setRotation(angles.z);
    }
}

} // namespace engine
