#include "app/AppDelegate.h"

#include "app/TitleScene.h"
#include "app/shared/Constants.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/device/GLView.h"

namespace tavelorn {
namespace {

// The audio clock's scheduler target: never paused, so sound keeps time while a scene is.
const int audio_clock_target = 0;

} // namespace

AppDelegate::~AppDelegate() {
    engine::AudioEngine::end();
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
    director->setDesignResolutionSize(designWidth, designHeight);
    director->setAnimationInterval(1.0 / 60.0);
    scheduleAudioClock();
    director->runWithScene(TitleScene::createScene());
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
    engine::AudioEngine::pauseAll();
    engine::Director::getInstance()->pause();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::AudioEngine::resumeAll();
    engine::Director::getInstance()->resume();
}

} // namespace tavelorn
