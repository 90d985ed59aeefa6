#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "play/StandInHero.h"
#include "stage/ObstacleReader.h"

namespace playcheck {

/// What each body of a course is, as the obstacle handler would make it, and the contact
/// rules between the hero and those bodies. Rides on the wooden horse are left out: the hero
/// passes through a horse.
class CourseRules : public b2ContactListener, public tavelorn::ObstacleReader {
public:
    enum class Role {
        None,
        Terrain,
        Obstacle,
        Static,
        Slidable,
        Destructible,
        Passable,
        Killer,
        SlidableKiller,
        Sensor,
        Thunder,
        Adrenaline,
        Treasure,
        Catapult,
        Horse
    };

    void setHero(StandInHero* hero) { hero_ = hero; }
    void setRole(b2Body* body, Role role) { items_[body].role = role; }
    Role roleOf(const b2Body* body) const;
    /// 0 nothing, 1 terrain, 2 obstacle or static piece: what the hero's ground ray sees.
    int groundKind(b2Fixture* fixture) const;

    int thunders() const { return thunders_; }
    int adrenaline() const { return adrenaline_; }
    int treasures() const { return treasures_; }
    int slideTricks() const { return slideTricks_; }
    bool catapultFired() const { return catapultFired_; }

    // ObstacleReader: the handler's reading of a scene, without pictures.
    void beginBody(b2Body* body) override;
    void onImage(b2Body*, const std::string&) override {}
    void onSensor(b2Body* body, int key, const std::vector<b2Joint*>& joints) override;
    void onType(b2Body* body, const std::string& type) override;
    void endBody(b2Body* body) override;

    // b2ContactListener
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

private:
    struct Item {
        Role role = Role::None;
        bool consumed = false;
        bool shown = true;
        std::vector<b2Joint*> joints;
    };

    /// The hero's fixture and the other one, or false when the contact is not the hero's.
    bool split(b2Contact* contact, b2Fixture*& hero, b2Fixture*& other) const;

    StandInHero* hero_ = nullptr;
    std::unordered_map<const b2Body*, Item> items_;
    b2Body* reading_ = nullptr;
    Role pending_ = Role::None;
    std::vector<b2Joint*> pendingJoints_;
    int thunders_ = 0;
    int adrenaline_ = 0;
    int treasures_ = 0;
    int slideTricks_ = 0;
    bool catapultFired_ = false;
};

} // namespace playcheck
