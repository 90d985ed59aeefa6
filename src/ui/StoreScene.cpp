#include "ui/StoreScene.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Scene.h"
#include "platform/Analytics.h"
#include "ui/SceneChrome.h"

namespace tavelorn {

engine::Scene* StoreScene::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* layer = StoreScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

StoreScene* StoreScene::create() {
    return engine::createObject<StoreScene>();
}

bool StoreScene::init() {
    if (!AbstractScene::init()) {
        return false;
    }
    Analytics::trackScene("Store Scene");
    SceneChrome::addTitle(this, "store", visibleOrigin, visibleSize);
    backButton = SceneChrome::addBackButton(this, "menu", "< back", visibleOrigin, visibleSize,
                                            [] { showScene(MainMenu); });
    SceneChrome::onBackKey(this, [] { showScene(MainMenu); });
    return true;
}

} // namespace tavelorn
