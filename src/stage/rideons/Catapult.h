#pragma once

#include <vector>

#include "engine/base/math/Vec2.h"
#include "hero/BaseObject.h"

class b2Body;
class b2World;

namespace engine {
class Sprite;
} // namespace engine

namespace tavelorn {

/// A one-shot launcher on the slope: the first time the hero runs onto it (not crashed), its arm
/// swings up and he is thrown with his catapult forces, which counts as a trick. Made on a
/// sensor body of its own (a simple obstacle's place) or on a body of an obstacle scene; either
/// way its base sprite follows the body. Main thread only.
class Catapult : public BaseObject {
public:
    /// On a static sensor body of its own at `position`; the body is the catapult's (getBodies)
    /// and its owner destroys it with the segment.
    static Catapult* createWithWorld(b2World* world, const engine::Vec2& position);
    /// On a body of an obstacle scene, which stays the scene's.
    static Catapult* createWithBody(b2Body* body, const engine::Vec2& position);

    using engine::Node::init;
    bool initWithWorld(b2World* world, const engine::Vec2& position);
    bool initWithBody(b2Body* body, const engine::Vec2& position);

    /// From the hero/catapult contact rule, inside the step: it only changes states and posts.
    void collide(HeroContacts* hero) override;

    bool isFired() const { return fired_; }
    engine::Sprite* getBase() const { return base_; }
    engine::Sprite* getArm() const { return arm_; }
    /// The bodies it made (none for a scene's catapult).
    const std::vector<b2Body*>& getBodies() const { return bodies_; }

private:
    Catapult() = default;

    bool initSprites(const engine::Vec2& position, const engine::Vec2& anchor, b2Body* body);

    b2World* world_ = nullptr;
    engine::Sprite* base_ = nullptr;
    engine::Sprite* arm_ = nullptr;
    bool fired_ = false;
    std::vector<b2Body*> bodies_;
};

} // namespace tavelorn
