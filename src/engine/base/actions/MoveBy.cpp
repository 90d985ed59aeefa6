/*
 * Moves the target along a straight line while tolerating other movers. Each update compares the
 * node's position with the one it last wrote, shifts the start by the difference, then writes the
 * position for t.
 */
#include "engine/base/actions/MoveBy.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return create(duration, Vec3(delta.x, delta.y, 0.0f));
}

MoveBy* MoveBy::create(float duration, const Vec3& delta) {
    return createObjectWith(new MoveBy(),
                            [&](MoveBy& m) { return m.initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec3& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition3D();
    // Equal to start_ so that the first update sees no outside movement.
    previous_ = start_;
}

// Virtual so that MoveTo can replace the end point.
Vec3 MoveBy::positionAt(float t) const {
    return start_ + delta_ * t;
}

void MoveBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // Whatever moved the node since the last update shifts this move's path with it.
    start_ = start_ + (target_->getPosition3D() - previous_);
    // With delta 10, a node placed at 2 and pushed to 5 shifts start_ from 0 to 3, so t = 0.5
    // gives 8.
    const Vec3 position = positionAt(t);
    target_->setPosition3D(position);
    previous_ = position;
}

} // namespace engine
