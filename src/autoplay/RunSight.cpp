/*
 * Takes one snapshot of a run from the hero, the stage and the physics world. look() copies the
 * hero's figures first, then casts a ray down for his height and runs two box queries: a small one
 * around him for a catapult, and a long one ahead for things in his way. Each thing ahead is
 * measured from the terrain below it and sorted into jump or slide, and the nearest one is kept.
 */
#include "autoplay/RunSight.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "hero/AttachableObject.h"
#include "hero/Hero.h"
#include "hero/State.h"
#include "hero/gameobjects/GameObject.h"
#include "hero/states/CatapultLaunchState.h"
#include "hero/states/CrashState.h"
#include "hero/states/DoubleJumpState.h"
#include "hero/states/FlyState.h"
#include "hero/states/JumpState.h"
#include "stage/GameLayer.h"

namespace tavelorn {
namespace {

// Game-object codes of what stands in the hero's way.
constexpr int OBSTACLE = 5;
constexpr int STATIC_OBSTACLE = 6;
constexpr int SLIDABLE_OBSTACLE = 7;
constexpr int DESTRUCTIBLE = 8;
constexpr int KILLER = 12;
constexpr int SLIDABLE_KILLER = 13;
constexpr int TERRAIN = 1;
constexpr int CATAPULT = 2;

// How far below the hero's centre his feet are, and how tall he stands.
constexpr float FEET_BELOW_CENTRE = 0.75f;
constexpr float STANDING_HEIGHT = 2.4f;

// Bodies without a game object give -1, which matches none of the codes above.
int codeOf(b2Body* body) {
    const gameobjects::GameObject* object = gameobjects::GameObject::fromBody(body);
    return object == nullptr ? -1 : object->getEntityType();
}

// The nearest terrain below a point, as a height under it (range when nothing is hit).
class DownRay : public b2RayCastCallback {
public:
    explicit DownRay(bool terrainOnly) : terrainOnly_(terrainOnly) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        const int code = codeOf(fixture->GetBody());
        const bool ground =
            code == TERRAIN || (!terrainOnly_ && (code == OBSTACLE || code == STATIC_OBSTACLE));
        if (fixture->IsSensor() || !ground) {
            return -1.0f; // ignore and go on
        }
        nearest = std::min(nearest, fraction);
        // Returning the fraction cuts the ray at this hit, so later reports can only be nearer;
        // Box2D reports fixtures in no set order.
        return fraction;
    }
    // A fraction of the ray's length; it stays 1 when nothing is hit, which heightAbove() turns
    // into the full range.
    float nearest = 1.0f;

private:
    bool terrainOnly_;
};

// Every solid fixture in a box: what is in the way.
class BoxQuery : public b2QueryCallback {
public:
    explicit BoxQuery(bool withSensors = false) : withSensors_(withSensors) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (withSensors_ || !fixture->IsSensor()) {
            fixtures.push_back(fixture);
        }
        // True keeps the query going to the next fixture.
        return true;
    }
    std::vector<b2Fixture*> fixtures;

private:
    bool withSensors_;
};

// The ray goes straight down: with range 40 and a hit at fraction 0.25 the result is 10.
float heightAbove(b2World& world, const b2Vec2& from, float range, bool terrainOnly) {
    DownRay ray(terrainOnly);
    world.RayCast(&ray, from, from - b2Vec2(0.0f, range));
    return ray.nearest * range;
}

} // namespace

RunSight RunSight::look(GameLayer& layer, float range) {
    RunSight sight;
    Hero* hero = layer.getHero();
    b2World* world = layer.getWorld();
    // Without a hero, his body or a world the snapshot keeps its defaults: not started, nothing
    // ahead.
    if (hero == nullptr || world == nullptr || hero->getBody() == nullptr) {
        return sight;
    }
    b2Body* body = hero->getBody();
    // Position comes from the wheel when there is one, but speed is read from the body.
    b2Body* wheel = hero->getPhysicsWheel() != nullptr ? hero->getPhysicsWheel() : body;
    const b2Vec2 at = wheel->GetPosition();
    sight.started = hero->hasStartedRunning();
    sight.pushesLeft = hero->getPushesToStart();
    sight.ended = hero->isGameEnded();
    sight.x = at.x;
    sight.y = at.y;
    sight.speed = body->GetLinearVelocity().x;
    sight.verticalSpeed = body->GetLinearVelocity().y;
    sight.rotation = hero->getRotationDegrees();
    sight.groundAngle = hero->getGroundAngle();
    sight.adrenaline = layer.getAdrenaline();
    sight.boulderDistance = layer.stoneDistance();
    const State* state = hero->getState();
    const int code = state != nullptr ? state->getStateType() : -1;
    // He counts as crashed for as long as taps are still needed to get him up, whatever his state
    // says.
    sight.crashed = code == CrashState::CODE || hero->getTapsToStandUp() > 0;
    sight.launched = code == CatapultLaunchState::CODE;
    if (AttachableObject* ride = hero->getAttached()) {
        sight.ride = ride->isGlider() ? Ride::GLIDER : Ride::HORSE;
    }
    const float feet = at.y - FEET_BELOW_CENTRE;
    // The ray starts at the centre, so a hit 2.75 below it means a height of 2. Obstacles count as
    // ground here, so a hero standing on one reads about 0; with nothing below, the height is
    // 39.25.
    sight.height = std::max(0.0f, heightAbove(*world, at, 40.0f, false) - FEET_BELOW_CENTRE);
    // The jump and fly states count as in the air even while the height is still under 0.4.
    sight.inAir = sight.height > 0.4f || code == JumpState::CODE || code == DoubleJumpState::CODE ||
                  code == FlyState::CODE;

    BoxQuery near(true); // a catapult stands on a sensor of its own
    b2AABB reach;
    reach.lowerBound = at - b2Vec2(4.0f, 4.0f);
    reach.upperBound = at + b2Vec2(4.0f, 4.0f);
    world->QueryAABB(&near, reach);
    for (b2Fixture* fixture : near.fixtures) {
        sight.catapultNear = sight.catapultNear || codeOf(fixture->GetBody()) == CATAPULT;
    }

    BoxQuery query;
    b2AABB box;
    // The box reaches 6 units below the feet and 12 above, so that things further down or up a
    // slope are found too.
    box.lowerBound = b2Vec2(at.x + 0.5f, feet - 6.0f);
    box.upperBound = b2Vec2(at.x + range, feet + 12.0f);
    world->QueryAABB(&query, box);
    for (b2Fixture* fixture : query.fixtures) {
        const gameobjects::GameObject* object =
            gameobjects::GameObject::fromBody(fixture->GetBody());
        if (object == nullptr || object->isConsumed()) {
            continue;
        }
        const int type = object->getEntityType();
        if (type != OBSTACLE && type != STATIC_OBSTACLE && type != SLIDABLE_OBSTACLE &&
            type != DESTRUCTIBLE && type != KILLER && type != SLIDABLE_KILLER) {
            continue;
        }
        // A shape may have several children, each with its own box; the thing's extent is all of
        // them together.
        b2AABB extent = fixture->GetAABB(0);
        for (int child = 1; child < fixture->GetShape()->GetChildCount(); ++child) {
            extent.Combine(fixture->GetAABB(child));
        }
        // The ground under the thing, so that its height is measured from there.
        const float groundUnder =
            extent.upperBound.y -
            heightAbove(*world, b2Vec2(extent.GetCenter().x, extent.upperBound.y + 0.01f), 40.0f,
                        true);
        Ahead thing;
        // The 0.75 serves here as the way from the centre to the hero's front: with him at x 10,
        // an edge at 15.75 is 5 away.
        thing.distance = extent.lowerBound.x - (at.x + FEET_BELOW_CENTRE);
        // A thing spanning y 11 to 12 over ground at 10 has bottom 1 and top 2; a bottom between
        // 0.8 and 3.4 makes it overhead, so it is to be slid under.
        thing.top = extent.upperBound.y - groundUnder;
        thing.bottom = extent.lowerBound.y - groundUnder;
        thing.killer = type == KILLER || type == SLIDABLE_KILLER;
        // Off the ground and lower than a standing hero: under it, sliding.
        const bool overhead = thing.bottom > 0.8f && thing.bottom < STANDING_HEIGHT + 1.0f;
        thing.threat = (type == SLIDABLE_OBSTACLE || type == SLIDABLE_KILLER || overhead)
                           ? Threat::SLIDE
                           : Threat::JUMP;
        // A near edge up to one unit behind his front still counts, as he may not be clear of the
        // thing yet.
        if (thing.bottom >= STANDING_HEIGHT + 1.0f || thing.distance < -1.0f) {
            continue; // high overhead, or already passed
        }
        if (!sight.ahead || thing.distance < sight.ahead->distance) {
            sight.ahead = thing;
        }
    }
    return sight;
}

} // namespace tavelorn
