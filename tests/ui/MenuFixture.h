#pragma once

#include <vector>

#include "app/scenes/AbstractScene.h"
#include "engine/base/scene/Scene.h"
#include "support/GameSceneFixture.h"

namespace tavelorn {

/// Menu scenes on the game's sheets, with a scene factory that records where showScene was
/// asked to go (and goes to a blank scene).
class MenuFixture : public testsupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        loadMenuSheets();
        AbstractScene::setSceneFactory([this](AbstractScene::SceneType type) {
            shown_.push_back(type);
            return engine::Scene::create();
        });
    }
    void TearDown() override {
        AbstractScene::setSceneFactory(nullptr);
        GameSceneFixture::TearDown();
    }

    /// Runs a menu's scene and lets one frame lay it out; returns its layer.
    template <typename T>
    T* show(engine::Scene* scene) {
        director()->runWithScene(scene);
        frames(1);
        return runningLayer<T>();
    }

    std::vector<AbstractScene::SceneType> shown_;
};

} // namespace tavelorn
