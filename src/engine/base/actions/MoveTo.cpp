/*
 * Turns an absolute destination into a MoveBy: the delta is worked out at start, and MoveBy's
 * update then drives the motion through positionAt.
 */
#include "engine/base/actions/MoveTo.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createObjectWith(new MoveTo(), [&](MoveTo& m) {
        return m.initWithDuration(duration, Vec3(position.x, position.y, 0.0f), false);
    });
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    return createObjectWith(
        new MoveTo(), [&](MoveTo& m) { return m.initWithDuration(duration, position, true); });
}

bool MoveTo::initWithDuration(float duration, const Vec3& position, bool withZ) {
    // The distance depends on the target's position, so delta_ stays zero until startWithTarget.
    MoveBy::initWithDuration(duration, Vec3());
    end_ = position;
    withZ_ = withZ;
    return true;
}

MoveTo* MoveTo::clone() const {
    // The 2-D form must stay 2-D, or the copy would keep the z taken from this action's target.
    return withZ_ ? create(getDuration(), end_) : create(getDuration(), Vec2(end_.x, end_.y));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (!withZ_) {
        end_.z = start_.z;
    }
    delta_ = end_ - start_;
    // MoveBy shifts start_ but not origin_, so their difference is the total outside movement: end
    // 10 with a push of 3 finishes at 13.
    origin_ = start_;
}

Vec3 MoveTo::positionAt(float t) const {
    // start + (end - start) is not always end in floats; the last step lands on it exactly.
    if (t == 1.0f) {
        return end_ + (start_ - origin_);
    }
    return MoveBy::positionAt(t);
}

} // namespace engine
