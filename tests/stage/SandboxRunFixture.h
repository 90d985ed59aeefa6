#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/events/GameEventBus.h"
#include "app/events/TrickEvent.h"
#include "engine/base/math/Random.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "hero/Hero.h"
#include "hero/gameobjects/GameObject.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "modules/SandboxCourse.h"
#include "modules/SystemWorker.h"
#include "progression/HeroStats.h"
#include "progression/Player.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "stage/GameLayer.h"
#include "stage/ObstaclesHandler.h"
#include "stage/ObstaclesLoader.h"
#include "support/RunWorldFixture.h"

namespace testsupport {

/// Records the tricks posted while it lives.
class TrickRecorder : public tavelorn::EventDelegate {
public:
    TrickRecorder() : listener_(tavelorn::events::subscribeGameEvents(this)) {}
    ~TrickRecorder() override { tavelorn::events::unsubscribeGameEvents(listener_); }
    TrickRecorder(const TrickRecorder&) = delete;
    TrickRecorder& operator=(const TrickRecorder&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        if (const auto* trick = tavelorn::events::eventAs<tavelorn::events::TrickEvent>(event)) {
            tricks.push_back(trick->trick);
        }
    }
    int count(tavelorn::events::TrickType type) const {
        int n = 0;
        for (tavelorn::events::TrickType trick : tricks) {
            n += trick == type ? 1 : 0;
        }
        return n;
    }

    std::vector<tavelorn::events::TrickType> tricks;

private:
    engine::EventListenerCustom* listener_;
};

/// A real run (the gameplay layer on the game's assets and obstacle library, silent audio) on
/// the developer's sandbox course: flat ground with one named thing in front of the hero.
class SandboxRunFixture : public RunWorldFixture {
protected:
    void SetUp() override {
        RunWorldFixture::SetUp();
        host()->answer = false;
        tavelorn::ObstaclesLoader* library = tavelorn::ObstaclesLoader::sharedInstance();
        if (library->allObstacles().empty()) {
            library->load();
        }
        tavelorn::Game::instance().setObstacleLibrary(library);
    }

    void TearDown() override {
        layer_ = nullptr;
        copperleaf::modules::SystemWorker::setSandbox({});
        setSpareLives(0);
        RunWorldFixture::TearDown();
        // Only once the run's producer, which reads it, has stopped.
        tavelorn::Game::instance().setObstacleLibrary(nullptr);
    }

    /// The player's spare lives for the runs started after this.
    static void setSpareLives(int lives) {
        if (const auto& player = tavelorn::Game::instance().getPlayer()) {
            player->getHeroStats()->lives = lives;
        }
    }

    tavelorn::GameLayer* startRun(const char* sandbox) {
        const auto course = copperleaf::modules::SandboxCourse::fromName(sandbox);
        EXPECT_TRUE(course.has_value()) << sandbox;
        copperleaf::modules::SystemWorker::setSandbox(
            course.value_or(copperleaf::modules::SandboxCourse{}));
        layer_ = addGameLayer(false);
        return layer_;
    }

    /// Taps through the opening pushes and waits until he runs.
    void startRunning() {
        for (int taps = 0; taps < 6 && !hero()->hasStartedRunning(); ++taps) {
            hero()->onPressed(true);
            frames(1);
            hero()->onPressed(false);
            runUntil([this] { return hero()->hasStartedRunning(); }, 70);
        }
        ASSERT_TRUE(hero()->hasStartedRunning());
    }

    /// Runs frames until the condition holds (checked after each frame); false when it did not
    /// within maxFrames.
    static bool runUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            frames(1);
            if (condition()) {
                return true;
            }
        }
        return false;
    }

    tavelorn::Hero* hero() const { return layer_->getHero(); }
    b2World* world() const { return layer_->getWorld(); }
    tavelorn::ObstaclesHandler* obstacles() const { return layer_->getObstacles(); }
    int navigationState() const {
        return hero()->getState() != nullptr ? hero()->getState()->getStateType() : -1;
    }

    /// The first child of the obstacles handler of that class, or null.
    template <typename T>
    T* findOnStage() const {
        for (engine::Node* child : obstacles()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    /// Bodies in the world whose game object has that code.
    int bodiesOfKind(int code) const {
        int n = 0;
        for (b2Body* body = world()->GetBodyList(); body != nullptr; body = body->GetNext()) {
            const auto* object = tavelorn::gameobjects::GameObject::fromBody(body);
            n += object != nullptr && object->getEntityType() == code ? 1 : 0;
        }
        return n;
    }

    /// Puts the hero at (x, y) without stopping his run (his bodies keep their speed).
    void teleportHero(float x, float y) const {
        for (b2Body* body :
             {hero()->getBody(), hero()->getPhysicsWheel(), hero()->getMagnetBody()}) {
            const b2Vec2 offset = body->GetPosition() - hero()->getBody()->GetPosition();
            body->SetTransform(b2Vec2(x, y) + offset, 0.0f);
        }
    }

    /// Segment exchanges with the hero moved far ahead of everything on stage each time.
    void exchangeSegments(int count) {
        for (int i = 0; i < count; ++i) {
            const b2Vec2 at = hero()->getBody()->GetPosition();
            teleportHero(at.x + 400.0f, at.y + 2.0f);
            layer_->pop();
            layer_->push();
            layer_->getWorker()->notifyProducer();
            frames(1);
        }
    }

    tavelorn::GameLayer* layer_ = nullptr;
};

} // namespace testsupport
