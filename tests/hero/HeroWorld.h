#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <memory>
#include <string>
#include <vector>

#include "app/events/CrashEvent.h"
#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/TapEvent.h"
#include "app/events/TrickEvent.h"
#include "app/shared/AssetFolders.h"
#include "audio/AudioSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/render/textures/TextureCache.h"
#include "hero/ContactListener.h"
#include "hero/Hero.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/TerrainObject.h"
#include "progression/HeroStats.h"
#include "progression/Item.h"
#include "progression/Prefs.h"
#include "rules/GameState.h"
#include "support/DirectorFixture.h"

#ifndef TAVELORN_ASSET_DIR
#error "HeroWorld needs TAVELORN_ASSET_DIR"
#endif

namespace tavelorn::testing {

/// Keeps the codes of the game events posted while it lives, with the one number each carries
/// that the hero's tests read (taps, distance, trick).
class GameEventLog : public EventDelegate {
public:
    struct Posted {
        int code;
        int value;
    };

    GameEventLog() : listener_(events::subscribeGameEvents(this)) {}
    ~GameEventLog() override { events::unsubscribeGameEvents(listener_); }
    GameEventLog(const GameEventLog&) = delete;
    GameEventLog& operator=(const GameEventLog&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        const events::BaseEvent* base = events::gameEventOf(event);
        if (base == nullptr) {
            return;
        }
        int value = 0;
        if (const auto* tap = events::eventAs<events::TapEvent>(event)) {
            value = tap->taps;
        } else if (const auto* crash = events::eventAs<events::CrashEvent>(event)) {
            value = crash->distance;
        } else if (const auto* trick = events::eventAs<events::TrickEvent>(event)) {
            value = int(trick->trick);
        }
        posted.push_back({base->getType(), value});
    }

    /// How many events of that code were posted.
    int count(int code) const {
        int n = 0;
        for (const Posted& p : posted) {
            n += p.code == code ? 1 : 0;
        }
        return n;
    }
    /// The numbers of the events of that code, in order.
    std::vector<int> values(int code) const {
        std::vector<int> found;
        for (const Posted& p : posted) {
            if (p.code == code) {
                found.push_back(p.value);
            }
        }
        return found;
    }

    std::vector<Posted> posted;

private:
    engine::EventListenerCustom* listener_;
};

/// Steps the world and runs the contact listener's frame work ahead of every other update, as
/// the gameplay layer does.
class WorldStepper : public engine::Node {
public:
    static WorldStepper* create(b2World* world, ContactListener* listener) {
        auto* stepper = new WorldStepper();
        stepper->world_ = world;
        stepper->listener_ = listener;
        stepper->autorelease();
        // Before the hero's update, which is scheduled at priority 0.
        stepper->scheduleUpdateWithPriority(-1);
        return stepper;
    }
    void update(float dt) override {
        world_->Step(dt, 8, 6);
        listener_->update(dt);
    }

private:
    b2World* world_ = nullptr;
    ContactListener* listener_ = nullptr;
};

/// A real world (gravity (0, -20), steps of 1/60 s with 8 and 6 iterations) with long flat
/// terrain along y = 0, the real contact listener, the game's own skeletons and silent sounds,
/// and a hero made on given attributes, standing on the ground. Time passes only with frames().
class HeroWorld : public testsupport::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        // A motion streak or a particle system that has run a frame leaves three engine
        // objects behind, so live objects are not counted here.
        allowCachedObjects();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        savedPaths_ = files.getSearchPaths();
        savedRoot_ = files.getDefaultResourceRootPath();
        AssetFolders::install(TAVELORN_ASSET_DIR);
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Silent);
        engine::Random::seed(11);
        prefs = std::make_unique<Prefs>(store);
        audio = std::make_unique<AudioSystem>(*prefs);
        audio->setHeroLevelSource([] { return 1; });
        world = std::make_unique<b2World>(b2Vec2(0.0f, -20.0f));
        listener = std::make_unique<ContactListener>(world.get());
        world->SetContactListener(listener.get());
        terrain = gameobjects::GameObjectFactory::instance()
                      .createGameObject<gameobjects::TerrainObject>();
        b2BodyDef def;
        def.userData = terrain->toUserData();
        ground = world->CreateBody(&def);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-100.0f, 0.0f), b2Vec2(2000.0f, 0.0f));
        ground->CreateFixture(&edge, 0.0f);
        scene = runScene();
        scene->addChild(WorldStepper::create(world.get(), listener.get()));
        events = std::make_unique<GameEventLog>();
        makeHero();
    }

    void TearDown() override {
        events.reset();
        if (hero != nullptr) {
            hero->removeFromParent();
            hero = nullptr;
        }
        director()->reset();
        // Bodies go before the objects they point at, as at the end of a run.
        world.reset();
        listener.reset();
        terrain.reset();
        gameobjects::GameObjectFactory::instance().clear();
        audio.reset();
        engine::AudioEngine::end();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Sdl);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths(savedPaths_);
        files.setDefaultResourceRootPath(savedRoot_);
        DirectorFixture::TearDown();
    }
    void releaseCaches() override { engine::TextureCache::getInstance().removeUnusedTextures(); }

    /// Makes the hero (on `stats`) in the scene, at (0, 1) on the ground, replacing the one
    /// made before; SetUp makes the first.
    void makeHero() {
        if (hero != nullptr) {
            // Its bodies would still name it to the contact rules.
            world->DestroyBody(hero->getBody());
            world->DestroyBody(hero->getPhysicsWheel());
            world->DestroyBody(hero->getMagnetBody());
            hero->removeFromParent();
        }
        HeroSetup setup;
        setup.stats = stats;
        setup.equipped = equipped;
        setup.gameState = gameState;
        setup.audio = audio.get();
        hero = Hero::create(world.get(), setup);
        ASSERT_NE(hero, nullptr);
        scene->addChild(hero);
        listener->setHero(hero);
        hero->setPosition(0.0f, 1.0f);
    }
    /// The start of a run without the pushes: the start event, then the 1.5 s before he runs.
    void startRunning() {
        events::postGameEvent(events::GameStartedEvent());
        frames(framesFor(1.5f) + 1);
    }
    /// Frames of 1/60 s: the world steps, then the hero and everything scheduled update.
    static void frames(int count) { DirectorFixture::frames(count); }
    static int framesFor(float seconds) { return int(seconds * 60.0f + 0.5f); }

    int navigation() const { return hero->getState()->getStateType(); }
    int abilities() const {
        return hero->getAbilitiesStateMachine()->getCurrentState()->getStateType();
    }
    int powers() const { return hero->getPowersStateMachine()->getCurrentState()->getStateType(); }

    /// A static box that carries no game object: he cannot pass it.
    b2Body* addWall(float x, float height) {
        b2BodyDef def;
        def.position.Set(x, height / 2.0f);
        b2Body* wall = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, height / 2.0f);
        wall->CreateFixture(&box, 0.0f);
        return wall;
    }

    std::shared_ptr<HeroStats> stats = std::make_shared<HeroStats>();
    /// What he wears when makeHero makes him.
    std::vector<std::shared_ptr<items::Item>> equipped;
    std::shared_ptr<GameState> gameState = std::make_shared<GameState>();
    engine::KeyValueStore store;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<b2World> world;
    std::unique_ptr<ContactListener> listener;
    std::shared_ptr<gameobjects::TerrainObject> terrain;
    b2Body* ground = nullptr;
    engine::Scene* scene = nullptr;
    Hero* hero = nullptr;
    std::unique_ptr<GameEventLog> events;

private:
    std::vector<std::string> savedPaths_;
    std::string savedRoot_;
};

} // namespace tavelorn::testing
