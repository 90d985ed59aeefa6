#include "ui/HudLayer.h"

#include "app/events/GameEventBus.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStartedEvent.h"
#include "app/events/TutorialStepEvent.h"
#include "app/scenes/AbstractScene.h"
#include "engine/base/objects/CreateObject.h"
#include "progression/Prefs.h"

namespace tavelorn {

HudLayer* HudLayer::create(HudDelegate* delegate) {
    return engine::createObjectWith(new HudLayer(),
                                    [&](HudLayer& layer) { return layer.init(delegate); });
}

HudLayer::~HudLayer() {
    events::unsubscribeGameEvents(listener_);
}

bool HudLayer::init(HudDelegate* delegate) {
    if (delegate == nullptr || !Node::init()) {
        return false;
    }
    input_ = std::make_unique<HudInput>(delegate);
    if (Prefs::instance().showTutorial()) {
        input_->setTutorialActive(true);
        input_->setInputEnabled(false);
    }
    input_->onTutorialTouchBeforeStart = [] {
        events::postGameEvent(events::TutorialStartedEvent());
    };
    input_->onBack = [this] { onBack(); };
    input_->attachTo(this);
    scheduleUpdate();
    listener_ = events::subscribeGameEvents(this);
    return true;
}

void HudLayer::update(float dt) {
    input_->update(dt);
}

void HudLayer::onBack() {
    // Until the pause dialog exists, the back key leaves the run for the main menu.
    AbstractScene::showScene(AbstractScene::MainMenu);
}

void HudLayer::onEventReceived(engine::EventCustom* event) {
    if (events::eventAs<events::GameStartedEvent>(event) != nullptr) {
        input_->setRunStarted(true);
    } else if (events::eventAs<events::TutorialEndedEvent>(event) != nullptr) {
        input_->setTutorialActive(false);
        input_->setHintShown(false);
        input_->setInputEnabled(true);
    } else if (const auto* step = events::eventAs<events::TutorialStepEvent>(event)) {
        input_->setTutorialStep(step->step);
    }
}

} // namespace tavelorn
