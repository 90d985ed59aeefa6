/*
 * Gives the menu scenes a shared backdrop, event subscription and scene switch. The constructor
 * subscribes and the destructor unsubscribes, while init() records the visible area and builds the
 * layers, so derived scenes can use those fields only after it has run. showScene() goes through
 * one process-wide factory, which has to be installed first with setSceneFactory().
 */
#include "app/scenes/AbstractScene.h"

#include <utility>

#include "app/events/ForegroundEvent.h"
#include "app/events/GameEventBus.h"
#include "app/shared/Colors.h"
#include "audio/AudioSystem.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/shapes/LayerColor.h"
#include "engine/render/sprites/Sprite.h"

namespace tavelorn {
namespace {

// The local static is built on first use, so it can be set whatever the order in which globals are
// initialised; until then it holds an empty function.
AbstractScene::SceneFactory& sceneFactory() {
    static AbstractScene::SceneFactory factory;
    return factory;
}

} // namespace

void AbstractScene::setSceneFactory(SceneFactory factory) {
    sceneFactory() = std::move(factory);
}

void AbstractScene::showScene(SceneType type) {
    const SceneFactory& factory = sceneFactory();
    if (!factory) {
        engine::log("AbstractScene: no scene factory installed, scene %d not shown",
                    static_cast<int>(type));
        return;
    }
    engine::Scene* scene = factory(type);
    // A null scene from the factory leaves the running one in place.
    if (scene == nullptr) {
        return;
    }
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, scene));
}

AbstractScene::AbstractScene() {
    // This precedes init(), so an event can arrive while backgroundSprite is still null.
    eventListener = events::subscribeGameEvents(this);
}

AbstractScene::~AbstractScene() {
    events::unsubscribeGameEvents(eventListener);
}

float AbstractScene::backgroundScale() {
    return engine::Director::getInstance()->getFrameSize().width == 1200.0f ? 1.45f : 1.25f;
}

bool AbstractScene::init() {
    if (!Layer::init()) {
        return false;
    }
    const auto& brown = background_brown_color;
    addChild(engine::LayerColor::create(engine::Color4B(brown.r, brown.g, brown.b, brown.a)), -4);

    auto* director = engine::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();

    const engine::Vec2 top(visibleOrigin.x + visibleSize.width / 2,
                           visibleOrigin.y + visibleSize.height);
    // A missing picture is no failure: the member stays null, the brown layer shows instead and
    // init() still returns true.
    backgroundSprite = engine::Sprite::create("background.png");
    if (backgroundSprite != nullptr) {
        backgroundSprite->setScale(backgroundScale());
        backgroundSprite->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        backgroundSprite->setPosition(top);
        addChild(backgroundSprite, -3);
    }
    if (auto* ash = engine::ParticleSystem::create("ash.plist")) {
        ash->setPosition(top);
        addChild(ash, -1);
    }
    return true;
}

void AbstractScene::onEventReceived(engine::EventCustom* event) {
    // Matches on the type code, 24 here; a post without user data gives null and is skipped too.
    if (events::eventAs<events::ForegroundEvent>(event) != nullptr) {
        AudioSystem::instance()->resume();
    }
}

} // namespace tavelorn
