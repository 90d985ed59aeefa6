#pragma once

#include <memory>

class b2Body;

namespace tavelorn {

class State;
struct HeroStats;

/// What the contact rules and the per-frame contact update ask of the hero. The hero implements
/// it; tests drive the rules with a fake. Every call comes on the main thread, most of them from
/// inside b2World::Step, so an implementation must not create or destroy bodies in them.
class HeroContacts {
public:
    virtual ~HeroContacts() = default;

    /// The main body: the magnet pulls collectibles towards it.
    virtual b2Body* getBody() const = 0;
    /// The current state of the navigation machine, or null before it has one.
    virtual State* getState() const = 0;
    /// The attributes of the run (the magnet's force among them); null is read as the base values.
    virtual std::shared_ptr<HeroStats> getHeroModel() const = 0;

    /// Every frame after the step: whether any hero fixture touches ground.
    virtual void onGroundContact(bool grounded) = 0;
    /// The hero sank into the terrain: lift him on his next update.
    virtual void correctPosition() = 0;
    virtual void crash(bool hit) = 0;
    virtual void die(bool hit) = 0;
    virtual void setDiedByPike(bool diedByPike) = 0;
    virtual void setImmune(bool immune) = 0;
    /// Pushes him through an obstacle at a set speed (while immune).
    virtual void transform() = 0;
    virtual void dispatchSlideTrick() = 0;
    /// A catapult throws him (it asks for the launch state; a ride-on he is on takes it).
    virtual void onCatapultLaunch() {}
};

} // namespace tavelorn
