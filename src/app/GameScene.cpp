#include "app/GameScene.h"

#include "app/scenes/AbstractScene.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "platform/Analytics.h"
#include "platform/Platform.h"

namespace tavelorn {

engine::Scene* GameScene::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* node = GameScene::create()) {
        scene->addChild(node);
    }
    return scene;
}

GameScene* GameScene::create() {
    return engine::createObject<GameScene>();
}

bool GameScene::init() {
    if (!Node::init()) {
        return false;
    }
    Platform::hideAds();
    Analytics::trackScene("Game Scene");
    // Until the run's layers are on stage, the back key is the only way on: to the main menu.
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::KEY_BACK) {
            AbstractScene::showScene(AbstractScene::MainMenu);
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);
    return true;
}

} // namespace tavelorn
