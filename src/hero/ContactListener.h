#pragma once

#include <box2d/b2_world_callbacks.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;
struct b2Manifold;

namespace tavelorn {

class HeroContacts;

namespace gameobjects {
class GameObject;
} // namespace gameobjects

/// The world's contact listener. Contacts are dispatched by the pair of the two bodies' game
/// object classes to one rule, which gets its objects and fixtures in the order of its name
/// (hero first, magnet first, horse first, glider first) whatever order Box2D reports. Pairs
/// without a rule are ignored. Rules run inside b2World::Step: they change flags, velocities,
/// nodes and states and post events, but never create or destroy a body.
class ContactListener : public b2ContactListener {
public:
    using Object = std::shared_ptr<gameobjects::GameObject>;
    using Handler =
        std::function<void(const Object& first, const Object& second, b2Fixture* firstFixture,
                           b2Fixture* secondFixture, bool begin, b2Contact* contact)>;

    explicit ContactListener(b2World* world);

    /// The hero of the ride-on rules and of update(); until it is set those parts do nothing.
    void setHero(HeroContacts* hero) { hero_ = hero; }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    /// Right after each step: nodes follow their bodies, the magnet pulls the collectibles in
    /// its field, and the hero learns whether he stands on something.
    void update(float dt);

    /// Hero/ground contacts touching now.
    int getGroundContacts() const { return groundContacts_; }

    void onHeroGroundCollide(const Object& hero, const Object& ground, b2Fixture* heroFixture,
                             b2Fixture* groundFixture, bool begin, b2Contact* contact);
    void shouldHeroDestructibleObstacleCollide(const Object& hero, const Object& obstacle,
                                               b2Fixture* heroFixture, b2Fixture* obstacleFixture,
                                               bool begin, b2Contact* contact);
    void shouldHeroPassableObstacleCollide(const Object& hero, const Object& obstacle,
                                           b2Fixture* heroFixture, b2Fixture* obstacleFixture,
                                           bool begin, b2Contact* contact);
    void onHeroSensorCollide(const Object& hero, const Object& sensor, b2Fixture* heroFixture,
                             b2Fixture* sensorFixture, bool begin, b2Contact* contact);
    void shouldHeroKillerObstacleCollide(const Object& hero, const Object& obstacle,
                                         b2Fixture* heroFixture, b2Fixture* obstacleFixture,
                                         bool begin, b2Contact* contact);
    void onHeroThunderCollide(const Object& hero, const Object& thunder, b2Fixture* heroFixture,
                              b2Fixture* thunderFixture, bool begin, b2Contact* contact);
    void onHeroAdrenalineCollide(const Object& hero, const Object& adrenaline,
                                 b2Fixture* heroFixture, b2Fixture* adrenalineFixture, bool begin,
                                 b2Contact* contact);
    void onHeroTreasureCollide(const Object& hero, const Object& treasure, b2Fixture* heroFixture,
                               b2Fixture* treasureFixture, bool begin, b2Contact* contact);
    void onHeroTroyHorseCollide(const Object& hero, const Object& horse, b2Fixture* heroFixture,
                                b2Fixture* horseFixture, bool begin, b2Contact* contact);
    void onHeroGliderCollide(const Object& hero, const Object& glider, b2Fixture* heroFixture,
                             b2Fixture* gliderFixture, bool begin, b2Contact* contact);
    void onHeroCatapultCollide(const Object& hero, const Object& catapult, b2Fixture* heroFixture,
                               b2Fixture* catapultFixture, bool begin, b2Contact* contact);
    void onMagnetCollectibleCollide(const Object& magnet, const Object& collectible,
                                    b2Fixture* magnetFixture, b2Fixture* collectibleFixture,
                                    bool begin, b2Contact* contact);
    void onHorseGroundCollide(const Object& horse, const Object& ground, b2Fixture* horseFixture,
                              b2Fixture* groundFixture, bool begin, b2Contact* contact);
    void onGliderGroundCollide(const Object& glider, const Object& ground, b2Fixture* gliderFixture,
                               b2Fixture* groundFixture, bool begin, b2Contact* contact);
    void shouldHeroObstacleCollide(const Object& hero, const Object& obstacle,
                                   b2Fixture* heroFixture, b2Fixture* obstacleFixture, bool begin,
                                   b2Contact* contact);
    void shouldHeroSlidableObstacleCollide(const Object& hero, const Object& obstacle,
                                           b2Fixture* heroFixture, b2Fixture* obstacleFixture,
                                           bool begin, b2Contact* contact);
    /// Pre-solve, hero against a ride-on's body: Box2D enables every touching contact again
    /// before each step, so disabling it when it begins is not enough to let him through.
    void shouldHeroRideOnCollide(const Object& hero, const Object& rideOn, b2Fixture* heroFixture,
                                 b2Fixture* rideOnFixture, bool begin, b2Contact* contact);

private:
    using Key = std::pair<std::string, std::string>;
    using Table = std::map<Key, Handler>;
    using Rule = void (ContactListener::*)(const Object&, const Object&, b2Fixture*, b2Fixture*,
                                           bool, b2Contact*);

    template <typename First, typename Second>
    void addRule(Table& table, Rule rule);
    void dispatch(const Table& table, b2Contact* contact, bool flag, const char* nullMessage);

    void syncNodes();
    void pullMagnetised();
    /// Takes the nodes of obstacles broken during the step off the stage.
    void removeBrokenNodes();
    void attract(b2Body* body);

    b2World* world_;
    HeroContacts* hero_ = nullptr;
    std::vector<b2Fixture*> magnetised_;
    int groundContacts_ = 0;
    Table contactHandlers_;
    Table preSolveHandlers_;
    // Broken obstacles' nodes, held for the rest of the run: the obstacle handler removes its
    // segment's nodes when the segment goes, and must find them still alive.
    std::vector<engine::RefPtr<engine::Node>> brokenNodes_;
    std::size_t brokenRemoved_ = 0;
};

} // namespace tavelorn
