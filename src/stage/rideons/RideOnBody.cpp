#include "stage/rideons/RideOnBody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include "engine/base/actions/CallFunc.h"
#include "engine/render/sprites/Sprite.h"
#include "hero/Hero.h"
#include "hero/states/CrashState.h"

namespace tavelorn {

const b2Vec2 RideOnBody::rider_anchor(-0.000589348f, 0.00652492f);

void RideOnBody::collide(HeroContacts* hero) {
    auto* rider = dynamic_cast<Hero*>(hero);
    if (isAttached() || rider == nullptr) {
        return;
    }
    // A crashed hero, or one already on a ride-on, passes it by: it stays free, so that it is
    // removed like any ride-on left behind.
    State* state = rider->getState();
    if ((state != nullptr && state->getStateType() == CrashState::CODE) ||
        rider->getAttached() != nullptr) {
        return;
    }
    setAttached(true);
    // The joint cannot be made inside the step.
    runAction(engine::CallFunc::create([this, rider] {
        rider->onAttach(this);
        if (rider->getAttached() != this) {
            // He crashed before the frame came round and did not get on.
            setAttached(false);
        }
    }));
}

void RideOnBody::onContact(bool begin) {
    groundContacts_ += begin ? 1 : -1;
}

float RideOnBody::getBodyPositionX() {
    return body_ != nullptr ? body_->GetPosition().x : 0.0f;
}

void RideOnBody::update(float dt) {
    oldJoints_.flush(world_);
    AttachableObject::update(dt);
}

b2Joint* RideOnBody::pinRider(Hero* hero, const b2Vec2& anchor) {
    b2RevoluteJointDef def;
    def.bodyA = body_;
    def.bodyB = hero->getBody();
    def.localAnchorA = anchor;
    def.localAnchorB = rider_anchor;
    def.enableLimit = false;
    def.enableMotor = false;
    return world_->CreateJoint(&def);
}

float RideOnBody::rotationDegrees() const {
    if (sprite_ != nullptr) {
        return sprite_->getRotation();
    }
    return body_ != nullptr ? -body_->GetAngle() * 180.0f / b2_pi : 0.0f;
}

} // namespace tavelorn
