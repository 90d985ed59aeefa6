#include "ui/InventoryScene.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Scene.h"
#include "platform/Analytics.h"
#include "ui/SceneChrome.h"

namespace tavelorn {

engine::Scene* InventoryScene::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* layer = InventoryScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

InventoryScene* InventoryScene::create() {
    return engine::createObject<InventoryScene>();
}

bool InventoryScene::init() {
    if (!AbstractScene::init()) {
        return false;
    }
    Analytics::trackScene("Inventory Scene");
    SceneChrome::addTitle(this, "inventory", visibleOrigin, visibleSize);
    backButton = SceneChrome::addBackButton(this, "inventory", "< back", visibleOrigin, visibleSize,
                                            [] { showScene(Store); });
    SceneChrome::onBackKey(this, [] { showScene(Store); });
    return true;
}

} // namespace tavelorn
