#include "app/AppDelegate.h"

#include "app/LoadingScene.h"
#include "app/SceneTable.h"
#include "app/events/BackgroundEvent.h"
#include "app/events/ForegroundEvent.h"
#include "app/events/GameEventBus.h"
#include "app/shared/Constants.h"
#include "audio/AudioSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/render/device/GLView.h"
#include "progression/Player.h"
#include "progression/Store.h"
#include "rules/Game.h"

namespace tavelorn {
namespace {

// The audio clock's scheduler target: never paused, so sound keeps time while a scene is.
const int audio_clock_target = 0;

} // namespace

AppDelegate::~AppDelegate() {
    AudioSystem::instance()->end();
    // The game lives on past exit, but its threads must not: they use the log, the main-thread
    // queue and the store, which static destruction takes away.
    if (const auto& store = Game::instance().getStore()) {
        store->shutdown();
    }
}

engine::Application::ContextAttributes AppDelegate::getContextAttributes() const {
    ContextAttributes attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    return attributes;
}

void AppDelegate::chooseDesignResolution(float frameWidth, float frameHeight, float& designWidth,
                                         float& designHeight) {
    const bool narrow = frameHeight > 0.0f && frameWidth / frameHeight < 1.5f;
    const auto& size = narrow ? narrow_design_size : wide_design_size;
    designWidth = size.width;
    designHeight = size.height;
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    if (auto* view = director->getOpenGLView()) {
        view->setViewName("Tavelorn");
    }
    const auto frame = director->getFrameSize();
    float designWidth = 0.0f;
    float designHeight = 0.0f;
    chooseDesignResolution(frame.width, frame.height, designWidth, designHeight);
    director->setProjection(engine::Director::Projection::_3D);
    director->setDesignResolutionSize(designWidth, designHeight);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    scheduleAudioClock();
    SceneTable::install();
    director->runWithScene(LoadingScene::createScene());
    if (auto* view = director->getOpenGLView()) {
        view->setKeepScreenOn(true);
    }
    return true;
}

void AppDelegate::scheduleAudioClock() {
    // Sound runs on real time: the fixed frame interval, not the scheduler's scaled dt, so
    // slow motion does not slow the music down.
    auto* director = engine::Director::getInstance();
    const float interval = static_cast<float>(director->getAnimationInterval());
    director->getScheduler()->scheduleUpdate(
        &audio_clock_target, engine::Scheduler::PRIORITY_SYSTEM + 1, false,
        [interval](float) { engine::AudioEngine::update(interval); });
}

void AppDelegate::applicationDidEnterBackground() {
    AudioSystem::instance()->pause();
    engine::Director::getInstance()->pause();
    Game& game = Game::instance();
    if (const auto& store = game.getStore()) {
        store->stop();
        store->save();
    }
    if (const auto& player = game.getPlayer()) {
        player->save();
    }
    // A game in the background may be killed without another word, and this is the exit path
    // too: what was set since the last flush goes to disk now.
    engine::KeyValueStore::getInstance().flush();
    events::postGameEvent(events::BackgroundEvent());
}

void AppDelegate::applicationWillEnterForeground() {
    AudioSystem::instance()->resume();
    engine::Director::getInstance()->resume();
    // The full start, not only a reload: a new time request restarts the shop's clock, which
    // stopped when the game went to the background.
    if (const auto& store = Game::instance().getStore()) {
        store->init();
    }
    events::postGameEvent(events::ForegroundEvent());
}

} // namespace tavelorn
