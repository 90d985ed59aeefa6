#pragma once

#include <box2d/b2_math.h>

#include "hero/AttachableObject.h"
#include "stage/rideons/JointsAfterStep.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {
class Sprite;
} // namespace engine

namespace tavelorn {

/// What the glider and the wooden horse share: a main body the hero runs into and is pinned to
/// at the next frame, a count of its ground contacts, a ride time, and joints let go of only
/// after the step. Main thread only.
class RideOnBody : public AttachableObject {
public:
    /// The hero's anchor on his main body.
    static const b2Vec2 rider_anchor;

    /// From the contact rule, inside the step: the hero gets on at the next frame.
    void collide(HeroContacts* hero) override;
    /// A contact with the ground began (true) or ended (false).
    void onContact(bool begin) override;
    float getBodyPositionX() override;
    /// Destroys the joints let go of during the last step, then runs the states.
    void update(float dt) override;

    State* getState() const { return getStateMachine()->getCurrentState(); }
    Hero* getHero() const { return hero_; }
    b2Body* getBody() const { return body_; }
    engine::Sprite* getSprite() const { return sprite_; }
    float getTimeLeft() const { return timeLeft_; }
    int getGroundContacts() const { return groundContacts_; }

protected:
    RideOnBody() = default;

    /// A free revolute joint from `anchor` on the main body to the hero's rider anchor.
    b2Joint* pinRider(Hero* hero, const b2Vec2& anchor);
    /// The main body's rotation in degrees, as its sprite shows it.
    float rotationDegrees() const;

    Hero* hero_ = nullptr;
    b2World* world_ = nullptr;
    b2Body* body_ = nullptr;
    engine::Sprite* sprite_ = nullptr;
    float timeLeft_ = 0.0f;
    int groundContacts_ = 0;
    JointsAfterStep oldJoints_;
};

} // namespace tavelorn
