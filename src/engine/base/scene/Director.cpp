#include "engine/base/scene/Director.h"

#include <algorithm>
#include <utility>

#include "engine/base/actions/ActionManager.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/AutoreleasePool.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scene/SceneRenderer.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/base/scheduling/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: node destructors call back into the Director, and nodes may still be
    // alive when static objects are torn down at exit.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
    updateVisibleArea();
}

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        log("ERROR Director: runWithScene of a null scene");
        return;
    }
    if (runningScene_ != nullptr || nextScene_ != nullptr) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    nextScene_ = scene;
    switchToNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        log("ERROR Director: replaceScene with a null scene");
        return;
    }
    if (scene == runningScene_ && nextScene_ == nullptr) {
        return;
    }
    scene->retain();
    if (nextScene_ != nullptr) {
        nextScene_->release(); // asked for but never shown
    }
    nextScene_ = scene;
}

void Director::switchToNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    Scene* previous = runningScene_;
    if (next == previous) {
        next->release();
        return;
    }
    const bool takenOver = next->takeOverOutgoingScene(previous);
    // Set before the old scene exits, so that an exiting transition can tell whether the scene
    // it leads to is the one taking over.
    runningScene_ = next;
    if (previous != nullptr && !takenOver) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        previous->cleanup();
    }
    // A scene handed over by a finished transition is already running.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    if (previous != nullptr) {
        previous->release();
    }
}

void Director::setFrameSize(float width, float height) {
    if (!(width > 0.0f && height > 0.0f)) {
        log("ERROR Director: frame size %gx%g ignored", width, height);
        return;
    }
    frameSize_ = Size(width, height);
    if (!designSizeSet_) {
        designSize_ = frameSize_;
    }
    updateVisibleArea();
}

void Director::setDesignResolutionSize(float width, float height) {
    if (!(width > 0.0f && height > 0.0f)) {
        log("ERROR Director: design resolution %gx%g ignored", width, height);
        return;
    }
    designSize_ = Size(width, height);
    designSizeSet_ = true;
    updateVisibleArea();
}

void Director::updateVisibleArea() {
    // The side that fits exactly is taken from the design rather than divided back out of the
    // scale, so that a 4:3 frame on a 1280 x 720 design shows exactly 960 x 720.
    const double frameW = frameSize_.width;
    const double frameH = frameSize_.height;
    const double designW = designSize_.width;
    const double designH = designSize_.height;
    double visibleW = designW;
    double visibleH = designH;
    double scale = 1.0;
    if (frameW / designW >= frameH / designH) {
        scale = frameW / designW;
        visibleH = frameH * designW / frameW;
    } else {
        scale = frameH / designH;
        visibleW = frameW * designH / frameH;
    }
    designScale_ = static_cast<float>(scale);
    visibleSize_ = Size(static_cast<float>(visibleW), static_cast<float>(visibleH));
    visibleOrigin_ = Vec2(static_cast<float>((designW - visibleW) / 2.0),
                          static_cast<float>((designH - visibleH) / 2.0));
}

Vec2 Director::convertFramePointToDesign(float x, float y) const {
    const double perPixelX = static_cast<double>(visibleSize_.width) / frameSize_.width;
    const double perPixelY = static_cast<double>(visibleSize_.height) / frameSize_.height;
    return Vec2(static_cast<float>(visibleOrigin_.x + x * perPixelX),
                static_cast<float>(visibleOrigin_.y + (frameSize_.height - y) * perPixelY));
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0.0)) {
        log("ERROR Director: animation interval %g ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::mainLoop() {
    if (paused_) {
        return;
    }
    MainThreadQueue::instance().drain();
    scheduler_->update(static_cast<float>(animationInterval_));
    // A transition that ends hands its scene over with a new replaceScene, which a zero-length
    // one does while being switched to; the bound only guards against scenes that keep asking.
    for (int switches = 0; nextScene_ != nullptr && switches < 4; ++switches) {
        switchToNextScene();
    }
    if (runningScene_ != nullptr && sceneRenderer_ != nullptr) {
        sceneRenderer_->renderScene(runningScene_);
    }
    ++totalFrames_;
    AutoreleasePool::getInstance().clear();
}

void Director::runHeadless(int frames) {
    ended_ = false;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (paused_ && frames < 0) {
            log("Director: headless loop paused, returning");
            return;
        }
        mainLoop();
        if (ended_) {
            return;
        }
    }
}

void Director::reset() {
    if (nextScene_ != nullptr) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (Scene* scene = std::exchange(runningScene_, nullptr)) {
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    scheduler_->reset();
    actionManager_->reset();
    eventDispatcher_->reset();
    MainThreadQueue::instance().clear();
    AutoreleasePool::getInstance().clear();
    // Destructors run by the drain may have scheduled or registered things again.
    scheduler_->reset();
    actionManager_->reset();
    eventDispatcher_->reset();

    frameSize_ = Size(DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT);
    designSize_ = frameSize_;
    designSizeSet_ = false;
    updateVisibleArea();
    animationInterval_ = 1.0 / 60.0;
    projection_ = Projection::_3D;
    displayStats_ = false;
    visitingCameraFlag_ = 1;
    totalFrames_ = 0;
    paused_ = false;
    ended_ = false;
}

} // namespace engine
