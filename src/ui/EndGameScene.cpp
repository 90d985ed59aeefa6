#include "ui/EndGameScene.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Scene.h"
#include "platform/Analytics.h"
#include "ui/SceneChrome.h"

namespace tavelorn {

engine::Scene* EndGameScene::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* layer = EndGameScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

EndGameScene* EndGameScene::create() {
    return engine::createObject<EndGameScene>();
}

bool EndGameScene::init() {
    if (!AbstractScene::init()) {
        return false;
    }
    Analytics::trackScene("End Game Scene");
    SceneChrome::addTitle(this, "Your score", visibleOrigin, visibleSize);
    backButton = SceneChrome::addBackButton(this, "inventory", "< Home", visibleOrigin, visibleSize,
                                            [] { showScene(MainMenu); });
    SceneChrome::onBackKey(this, [] { showScene(MainMenu); });
    return true;
}

} // namespace tavelorn
