#include "play/CourseRules.h"

#include <cmath>

#include <box2d/box2d.h>

#include "stage/ObstacleNames.h"

namespace playcheck {

using tavelorn::ObstacleNames;

CourseRules::Role CourseRules::roleOf(const b2Body* body) const {
    // Searches instead of indexing, so asking about an unknown body does not add an entry for it.
    const auto it = items_.find(body);
    return it == items_.end() ? Role::None : it->second.role;
}

// Spikes, slidable pieces, pick-ups and bodies without a role give 0, so the ray does not take
// them for ground.
int CourseRules::groundKind(b2Fixture* fixture) const {
    switch (roleOf(fixture->GetBody())) {
    case Role::Terrain:
        return 1;
    case Role::Obstacle:
    case Role::Static:
        return 2;
    default:
        return 0;
    }
}

// Clears what the previous body left pending. Without it a body with no marks of its own would
// inherit the last one's role and joints.
void CourseRules::beginBody(b2Body* body) {
    reading_ = body;
    pending_ = Role::None;
    pendingJoints_.clear();
}

void CourseRules::onSensor(b2Body*, int, const std::vector<b2Joint*>& joints) {
    // Held until endBody(). If a type is read for the same body afterwards, it replaces this role,
    // while the joints stay.
    pending_ = Role::Sensor;
    pendingJoints_ = joints;
}

// A type that matches none of the names leaves the pending role as it was, so a sensor stays a
// sensor.
void CourseRules::onType(b2Body* body, const std::string& type) {
    if (type == ObstacleNames::default_obstacle) {
        pending_ = Role::Obstacle;
    } else if (type == ObstacleNames::static_obstacle) {
        pending_ = Role::Static;
    } else if (type == ObstacleNames::slidable_obstacle) {
        pending_ = Role::Slidable;
    } else if (type == ObstacleNames::destructable_obstacle) {
        pending_ = Role::Destructible;
    } else if (type == ObstacleNames::passable_obstacle) {
        pending_ = Role::Passable;
    } else if (type == ObstacleNames::catapult_obstacle) {
        pending_ = Role::Catapult;
    } else if (type == ObstacleNames::troy_horse_obstacle) {
        pending_ = Role::Horse;
    } else if (type == ObstacleNames::thunder_obstacle) {
        pending_ = Role::Thunder;
        // A kinematic body is not moved by gravity or by collisions, so the pick-up does not fall
        // before the hero gets there.
        body->SetType(b2_kinematicBody);
    } else if (type == ObstacleNames::adrenaline_obstacle) {
        pending_ = Role::Adrenaline;
        body->SetType(b2_kinematicBody);
    } else if (type == ObstacleNames::treasure_obstacle) {
        pending_ = Role::Treasure;
    } else if (type == ObstacleNames::killer_obstacle ||
               type == ObstacleNames::slidable_killer_obstacle) {
        pending_ = type == ObstacleNames::killer_obstacle ? Role::Killer : Role::SlidableKiller;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            // In Box2D two fixtures that share a negative group never collide, whatever their
            // category and mask bits say. Spikes thus pass through other fixtures of group -1. The
            // filter is read, changed and written back to keep its other bits.
            filter.groupIndex = -1;
            f->SetFilterData(filter);
        }
    }
}

void CourseRules::endBody(b2Body* body) {
    // A body without a role gets no entry, and the contact callbacks then ignore it. An entry that
    // exists already, for instance from setRole(), is left alone in that case.
    if (pending_ != Role::None) {
        Item& item = items_[body];
        item.role = pending_;
        item.joints = pendingJoints_;
    }
    reading_ = nullptr;
}

// Succeeds only when exactly one side belongs to the hero, so two of his own parts touching are no
// contact for the rules. Box2D does not promise which side is A, hence both orders are tried. On
// false the output pointers are left unset.
bool CourseRules::split(b2Contact* contact, b2Fixture*& hero, b2Fixture*& other) const {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (!hero_) {
        return false;
    }
    if (hero_->isHeroBody(a->GetBody()) && !hero_->isHeroBody(b->GetBody())) {
        hero = a;
        other = b;
        return true;
    }
    if (hero_->isHeroBody(b->GetBody()) && !hero_->isHeroBody(a->GetBody())) {
        hero = b;
        other = a;
        return true;
    }
    return false;
}

void CourseRules::BeginContact(b2Contact* contact) {
    b2Fixture* hero = nullptr;
    b2Fixture* other = nullptr;
    if (!split(contact, hero, other)) {
        return;
    }
    auto it = items_.find(other->GetBody());
    if (it == items_.end()) {
        return;
    }
    Item& item = it->second;
    const bool solid = !hero->IsSensor();
    switch (item.role) {
    case Role::Terrain:
    case Role::Obstacle:
    case Role::Static:
        // Counted per pair of fixtures, the hero's sensors included. Two of his fixtures on one
        // body count 2, and EndContact() takes each away again.
        hero_->groundContactBegan();
        break;
    case Role::Destructible:
        // The shown flag makes this happen once: later touches of the same piece do nothing.
        if (solid && item.shown) {
            item.shown = false;
            hero_->crash("ran into a destructible piece");
        }
        break;
    case Role::Passable:
        if (solid) {
            hero_->crash("touched a passable piece");
        }
        break;
    case Role::Sensor:
        // Several of the hero's fixtures may enter one sensor. Without the flag a second one would
        // switch the motors back: a motor that is off goes on at the first touch and has to stay
        // on.
        if (!item.consumed) {
            item.consumed = true;
            for (b2Joint* joint : item.joints) {
                switch (joint->GetType()) {
                case e_wheelJoint: {
                    auto* j = static_cast<b2WheelJoint*>(joint);
                    j->EnableMotor(!j->IsMotorEnabled());
                    break;
                }
                case e_prismaticJoint: {
                    auto* j = static_cast<b2PrismaticJoint*>(joint);
                    j->EnableMotor(!j->IsMotorEnabled());
                    break;
                }
                case e_revoluteJoint: {
                    auto* j = static_cast<b2RevoluteJoint*>(joint);
                    j->EnableMotor(!j->IsMotorEnabled());
                    break;
                }
                default:
                    break;
                }
            }
        }
        break;
    case Role::Killer:
    case Role::SlidableKiller:
        // Judged only at the moment the touch begins. Entering a slidable killer in a slide spares
        // him for as long as that contact lasts.
        if (solid &&
            !(item.role == Role::SlidableKiller && hero_->state() == StandInHero::State::Slide)) {
            hero_->die(item.role == Role::Killer ? "killed by spikes"
                                                 : "killed by spikes not slid under");
        }
        break;
    case Role::Thunder:
    case Role::Adrenaline:
    case Role::Treasure:
        if (!item.consumed) {
            item.consumed = true;
            // The conditional picks one of three counters as an lvalue, so the increment changes
            // the member itself.
            ++(item.role == Role::Thunder      ? thunders_
               : item.role == Role::Adrenaline ? adrenaline_
                                               : treasures_);
        }
        break;
    case Role::Catapult:
        // A hero who has crashed does not use the catapult up: consumed stays false and nothing is
        // launched.
        if (!item.consumed && hero_->state() != StandInHero::State::Crash) {
            item.consumed = true;
            catapultFired_ = true;
            hero_->onCatapultLaunch();
        }
        break;
    // Slidable pieces and horses are dealt with in PreSolve(), where the contact can still be
    // switched off.
    case Role::Slidable:
    case Role::Horse:
    case Role::None:
        break;
    }
}

void CourseRules::EndContact(b2Contact* contact) {
    b2Fixture* hero = nullptr;
    b2Fixture* other = nullptr;
    if (!split(contact, hero, other)) {
        return;
    }
    // These must be the same roles that BeginContact() counts, and a body's role must not change
    // while it is touched; otherwise the hero's ground count would drift. A contact disabled in
    // PreSolve() still ends here, so the count stays even.
    switch (roleOf(other->GetBody())) {
    case Role::Terrain:
    case Role::Obstacle:
    case Role::Static:
        hero_->groundContactEnded();
        break;
    default:
        break;
    }
}

void CourseRules::PreSolve(b2Contact* contact, const b2Manifold*) {
    b2Fixture* hero = nullptr;
    b2Fixture* other = nullptr;
    if (!split(contact, hero, other)) {
        return;
    }
    auto it = items_.find(other->GetBody());
    if (it == items_.end()) {
        return;
    }
    Item& item = it->second;
    if (item.role == Role::Obstacle) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        if (hero->IsSensor()) {
            return;
        }
        // Disabling a contact lasts for the current step only, so it is repeated here for as long
        // as the two overlap. After a side hit the hero passes through this obstacle.
        if (item.consumed) {
            contact->SetEnabled(false);
            return;
        }
        // The normal runs from fixture A to B, so its sign depends on the order and both are
        // tested. A normal of (0.6, 0.8), a slope of about 37 degrees, counts as ground; (0.8,
        // 0.6), about 53 degrees, counts as a side. Static pieces have no branch here and stay
        // solid from every side.
        if (manifold.normal.x < -0.7f || manifold.normal.x > 0.7f) {
            contact->SetEnabled(false);
            item.consumed = true;
            hero_->crash("hit the side of an obstacle");
        }
    } else if (item.role == Role::Slidable) {
        // The piece never pushes the hero back, sliding or not. The first solid touch alone
        // decides between a trick and a crash; consumed keeps a later change of state from being
        // judged again.
        contact->SetEnabled(false);
        if (!hero->IsSensor() && !item.consumed) {
            item.consumed = true;
            if (hero_->state() == StandInHero::State::Slide) {
                ++slideTricks_;
            } else {
                hero_->crash("touched a slidable piece without sliding");
            }
        }
    } else if (item.role == Role::Horse) {
        contact->SetEnabled(false);
    }
}

} // namespace playcheck
