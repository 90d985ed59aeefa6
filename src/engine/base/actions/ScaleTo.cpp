/*
 * Interpolates linearly between the scale read from the node at the start and a goal stored at
 * creation. startWithTarget must run before update, because it supplies start_ and, in the form
 * without z, the goal's z as well.
 */
#include "engine/base/actions/ScaleTo.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createObjectWith(new ScaleTo(), [&](ScaleTo& s) {
        return s.initWithDuration(duration, Vec3(scaleX, scaleY, 1.0f), false);
    });
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY, float scaleZ) {
    return createObjectWith(new ScaleTo(), [&](ScaleTo& s) {
        return s.initWithDuration(duration, Vec3(scaleX, scaleY, scaleZ), true);
    });
}

bool ScaleTo::initWithDuration(float duration, const Vec3& scale, bool withZ) {
    ActionInterval::initWithDuration(duration);
    end_ = scale;
    withZ_ = withZ;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return withZ_ ? create(getDuration(), end_.x, end_.y, end_.z)
                  : create(getDuration(), end_.x, end_.y);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getScale3D();
    // The 1.0 stored as z by the two-value form is replaced here, so z has no difference to
    // interpolate.
    if (!withZ_) {
        end_.z = start_.z;
    }
}

void ScaleTo::update(float t) {
    if (target_ != nullptr) {
        // Returning end_ itself at 1 avoids float rounding. Progress beyond 1 extrapolates: 1 to 3
        // at 1.5 gives 4.
        target_->setScale3D(t == 1.0f ? end_ : start_ + (end_ - start_) * t);
    }
}

} // namespace engine
