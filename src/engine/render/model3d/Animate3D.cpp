/*
 * Turns an action's progress into poses of a 3-D model. The animation is fixed at creation, and
 * its length and the speed give the action's duration. startWithTarget decides whether the target
 * uses the animation's model, and update obeys that decision on each step, building a whole pose
 * and handing it to the sprite.
 */
#include "engine/render/model3d/Animate3D.h"

#include <cmath>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/model3d/Sprite3D.h"

namespace engine {
namespace {

// A speed of 0 would never end; the slowest speed plays a second of animation in 1000 s.
constexpr float SLOWEST_SPEED = 1e-3f;

} // namespace

Animate3D* Animate3D::create(Animation3D* animation) {
    return createObjectWith(new Animate3D(),
                            [&](Animate3D& action) { return action.initWithAnimation(animation); });
}

bool Animate3D::initWithAnimation(Animation3D* animation) {
    if (animation == nullptr || !initWithDuration(animation->getDuration())) {
        return false;
    }
    animation_ = RefPtr<Animation3D>(animation);
    return true;
}

void Animate3D::setSpeed(float speed) {
    speed_ = speed;
    // At speed -2 a 3 s animation lasts 1.5 s; the sign matters only in update.
    setDuration(animation_->getDuration() / std::max(std::fabs(speed), SLOWEST_SPEED));
}

Animate3D* Animate3D::clone() const {
    Animate3D* copy = create(animation_.get());
    if (copy != nullptr) {
        copy->setSpeed(speed_);
    }
    return copy;
}

void Animate3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite3D*>(target);
    // Compares model pointers, so an equal copy of the model does not match.
    applies_ = sprite != nullptr && sprite->getModel() == animation_->getModel();
    if (!applies_) {
        log("Animate3D: '%s' is not a 3-D model of the animation's file; nothing is played",
            target != nullptr ? target->getName().c_str() : "");
    }
}

void Animate3D::update(float t) {
    if (!applies_) {
        return;
    }
    auto* sprite = static_cast<Sprite3D*>(getTarget());
    const float progress = std::clamp(t, 0.0f, 1.0f);
    // Played backwards, a 3 s animation at t = 0.25 is sampled at 0.75 * 3 = 2.25 s.
    const float time = (speed_ < 0.0f ? 1.0f - progress : progress) * animation_->getDuration();
    // Properties the animation does not drive must show their rest values, so each step starts
    // from the rest pose.
    std::vector<NodePose> pose = Animation3D::restPose(*animation_->getModel());
    animation_->evaluate(time, pose);
    sprite->setPose(pose);
}

} // namespace engine
