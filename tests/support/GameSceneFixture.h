#pragma once

#include <memory>
#include <string>

#include "app/shared/AssetFolders.h"
#include "audio/AudioSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "platform/Platform.h"
#include "progression/Network.h"
#include "progression/Store.h"
#include "rules/Game.h"
#include "support/Finger.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

// The including test program defines it (the build tree's asset root).
#ifndef TAVELORN_ASSET_DIR
#error "GameSceneFixture needs TAVELORN_ASSET_DIR"
#endif

namespace testsupport {

/// Tests of the game's own scenes: the scene fixture with the game's built assets searched
/// after the test's own folder, a headless view of 1280 x 720, saved data in a folder of the
/// test's own, silent audio and the recording host. No time server answers: the shop's
/// request fails at once. The game's singletons (audio system, preferences, the game) live
/// on from test to test; each test sets what it relies on.
class GameSceneFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        tavelorn::AssetFolders::install(TAVELORN_ASSET_DIR);
        files.addSearchPath(folder().path().string(), true);
        files.setWritablePath(data_.path().string());
        engine::KeyValueStore::getInstance().open(dataFile());
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Silent);
        tavelorn::Platform::setHost(host());
        tavelorn::Network::setTimeServer("time.invalid");
        useWindow(1280, 720);
    }

    void TearDown() override {
        tavelorn::AudioSystem::instance()->stop();
        // The game lives on from test to test, but its shop's threads must not outlive the
        // test program (ThreadSanitizer reports an unjoined time request as a thread leak).
        if (const auto& store = tavelorn::Game::instance().getStore()) {
            store->shutdown();
        }
        SceneFixture::TearDown();
        director()->setOpenGLView(nullptr);
        tavelorn::Platform::setHost(nullptr);
        engine::KeyValueStore::getInstance().close();
        engine::FileUtils::getInstance().setWritablePath("");
    }

    /// A headless view of that many pixels, which is also the Director's frame size.
    void useWindow(float width, float height) {
        view_ = std::make_unique<engine::HeadlessView>("test", engine::Size(width, height));
        director()->setOpenGLView(view_.get());
        director()->setFrameSize(width, height);
    }
    engine::HeadlessView* view() const { return view_.get(); }

    /// The game's saved data, as the game names it.
    std::string dataFile() const { return data_.file("tavelorn.db"); }

    /// The menus' frames (the large set), as the loading scene leaves them.
    static void loadMenuSheets() {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
            "menu_sheets_large_0.plist");
    }

    /// The first child of the running scene as T (the layer a createScene() put there).
    template <typename T>
    static T* runningLayer() {
        engine::Scene* scene = director()->getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    /// A finger's press and release on the middle of a node, in the next frame's world.
    static void tapOn(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 centre =
            node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        Finger().tap(centre.x, centre.y);
    }

private:
    TempFolder data_;
    std::unique_ptr<engine::HeadlessView> view_;
};

} // namespace testsupport
