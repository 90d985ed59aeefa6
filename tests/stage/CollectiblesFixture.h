#pragma once

#include <box2d/box2d.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/base/storage/KeyValueStore.h"
#include "progression/Prefs.h"
#include "rules/GameState.h"
#include "rules/GameStats.h"
#include "stage/CollectiblesHandler.h"
#include "support/SceneFixture.h"

namespace collectiblestest {

/// A collectibles handler over a real world (no gravity, so bodies stay where they are put),
/// with the game's models, burst and pick-up sounds on the silent audio backend, a fresh run,
/// in a running scene. The halo is a plain frame of the test's own.
///
/// The engine keeps model and spark textures for the whole run, so the fixture does not count
/// live objects: tests that care compare the count before a push and after its pop.
class CollectiblesFixture : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The models' and the sparks' textures stay for the whole run once made; the tests
        // count what a push leaves behind themselves.
        allowCachedObjects();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Silent);
        for (const char* sound : {"collectCoin", "collectStaminaStrength", "collectTreasure"}) {
            const std::string name = sound + tavelorn::AudioSystem::extension;
            std::filesystem::copy_file(std::string(TAVELORN_ASSET_DIR) + "/audio_android/" + name,
                                       folder().file(name));
        }
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.addSearchPath(TAVELORN_ASSET_DIR "/common/3d");
        files.addSearchPath(TAVELORN_ASSET_DIR "/common/particles");
        files.addSearchPath(TAVELORN_ASSET_DIR "/common");
        addFrame("sunray.png", 256, 256);
        store_ = std::make_unique<engine::KeyValueStore>(folder().file("prefs.db"));
        prefs_ = std::make_unique<tavelorn::Prefs>(*store_);
        audio_ = std::make_unique<tavelorn::AudioSystem>(*prefs_);
        audio_->setHeroLevelSource([] { return 1; });
        stats_ = std::make_shared<tavelorn::GameStats>();
        state_ = std::make_shared<tavelorn::GameState>(50.0f, stats_);
        scene_ = runScene();
        handler_ =
            tavelorn::CollectiblesHandler::createWithWorld(&world_, audio_.get(), state_, stats_);
        ASSERT_NE(handler_, nullptr);
        handler_->setLocalZOrder(2);
        scene_->addChild(handler_);
    }

    void TearDown() override {
        if (handler_ != nullptr) {
            while (!handler_->getBodyGroups().empty()) {
                handler_->pop();
            }
            handler_->removeFromParent();
            handler_ = nullptr;
        }
        frames(1);
        audio_.reset();
        engine::AudioEngine::end();
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Sdl);
        prefs_.reset();
        store_.reset();
        SceneFixture::TearDown();
    }

    b2World world_{b2Vec2(0.0f, 0.0f)};
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<tavelorn::Prefs> prefs_;
    std::unique_ptr<tavelorn::AudioSystem> audio_;
    std::shared_ptr<tavelorn::GameStats> stats_;
    std::shared_ptr<tavelorn::GameState> state_;
    engine::Scene* scene_ = nullptr;
    tavelorn::CollectiblesHandler* handler_ = nullptr;
};

} // namespace collectiblestest
