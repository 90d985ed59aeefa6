/*
 * Builds the opening screen as one layer inside a scene of its own. createScene() makes the scene
 * and asks create() for the layer, whose init() stacks the pictures by z-order, hooks up the back
 * key and starts the music. The audio id obtained in init() is kept in musicId_, the layer's only
 * state of its own, so that onExit() can stop that same sound.
 */
#include "app/TitleScene.h"

#include "app/shared/Colors.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/device/GLView.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/shapes/LayerColor.h"
#include "engine/render/sprites/Sprite.h"

namespace tavelorn {

engine::Scene* TitleScene::createScene() {
    auto* scene = engine::Scene::create();
    // When create() gives null, the scene is still returned, only without the layer.
    if (auto* layer = TitleScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

TitleScene* TitleScene::create() {
    return engine::createObject<TitleScene>();
}

bool TitleScene::init() {
    if (!Layer::init()) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const auto visible = director->getVisibleSize();
    const auto origin = director->getVisibleOrigin();
    const auto& brown = background_brown_color;
    addChild(engine::LayerColor::create(engine::Color4B(brown.r, brown.g, brown.b, brown.a)), -4);

    // Middle of the visible area's top edge: origin (0, 90) and size 1280 x 720 give (640, 810).
    const engine::Vec2 top(origin.x + visible.width / 2, origin.y + visible.height);
    if (auto* background = engine::Sprite::create("background.png")) {
        background->setScale(director->getFrameSize().width == 1200.0f ? 1.45f : 1.25f);
        // The top-centre anchor makes the picture hang down from that point, whatever its scale.
        background->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        background->setPosition(top);
        addChild(background, -3);
    }
    if (auto* ash = engine::ParticleSystem::create("ash.plist")) {
        ash->setPosition(top);
        addChild(ash, -1);
    }
    if (auto* logo = engine::Sprite::create("logo.png")) {
        // The height counts from the bottom of the visible area: with the same numbers y = 90 +
        // 432 = 522.
        logo->setPosition(
            engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height * 0.6f));
        addChild(logo, 1);
    }

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::KEY_BACK) {
            auto* director = engine::Director::getInstance();
            if (auto* view = director->getOpenGLView()) {
                view->end();
            } else {
                director->end();
            }
        }
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    musicId_ = engine::AudioEngine::play2d("menu_music.ogg", true, 0.8f);
    return true;
}

void TitleScene::onExit() {
    if (musicId_ != engine::AudioEngine::INVALID_AUDIO_ID) {
        engine::AudioEngine::stop(musicId_);
        // Forgetting the id makes a repeated call skip the stop.
        musicId_ = engine::AudioEngine::INVALID_AUDIO_ID;
    }
    Layer::onExit();
}

} // namespace tavelorn
