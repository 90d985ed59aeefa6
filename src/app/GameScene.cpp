/*
 * Builds the scene for one run: createScene() wraps the node in a fresh scene, and init() adds the
 * gameplay layer and then the HUD, which is created from that layer. When the gameplay layer
 * cannot be made, init() still succeeds and leaves a node that only answers the back key.
 */
#include "app/GameScene.h"

#include "app/SceneTable.h"
#include "app/scenes/AbstractScene.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "platform/Analytics.h"
#include "platform/Platform.h"
#include "stage/GameLayer.h"
#include "ui/HudLayer.h"

namespace tavelorn {

engine::Scene* GameScene::createScene() {
    auto* scene = engine::Scene::create();
    // If the node cannot be made, the caller still gets a scene, only without a child.
    if (auto* node = GameScene::create()) {
        scene->addChild(node);
    }
    return scene;
}

GameScene* GameScene::create() {
    return engine::createObject<GameScene>();
}

void GameScene::addBackKey() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::KEY_BACK) {
            AbstractScene::showScene(AbstractScene::MainMenu);
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);
}

bool GameScene::init() {
    if (!Node::init()) {
        return false;
    }
    Platform::hideAds();
    Analytics::trackScene("Game Scene");
    auto* layer = GameLayer::create();
    if (layer == nullptr) {
        // No run without its world; the back key still leads out.
        addBackKey();
        return true;
    }
    // Only a callback is handed over; the end scene is built when that callback is called.
    layer->setEndGameScene([] { return SceneTable::create("EndGame"); });
    addChild(layer);
    // After the gameplay layer, so that the display is drawn over the world.
    if (auto* hud = HudLayer::create(layer)) {
        addChild(hud);
    }
    return true;
}

} // namespace tavelorn
