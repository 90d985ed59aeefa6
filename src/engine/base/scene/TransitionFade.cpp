/*
 * Switches scenes from inside a third scene that the Director runs meanwhile. The outgoing scene
 * arrives through takeOverOutgoingScene(), onEnter() blocks input, and update() adds up time until
 * swap() is due at half the duration and finish() at the end. The flags swapped_, finished_ and
 * inputBlocked_ make each of these steps take effect once, whichever path reaches it first.
 * onExit() and cleanup() read the same flags to decide which scene must still leave along with the
 * transition.
 */
#include "engine/base/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/actions/ActionInterval.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createObjectWith(new TransitionFade(), [&](TransitionFade& transition) {
        return transition.initWithDuration(duration, scene, color);
    });
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (scene == nullptr) {
        log("ERROR TransitionFade: no scene to switch to");
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    duration_ = std::max(0.0f, duration);
    color_ = color;
    inScene_ = scene;
    // This reference lasts until the destructor, so inScene_ stays valid even after the hand-over.
    inScene_->retain();
    scheduleUpdate();
    return true;
}

TransitionFade::~TransitionFade() {
    liftInputBlock();
    if (outScene_ != nullptr) {
        outScene_->release();
    }
    if (inScene_ != nullptr) {
        inScene_->release();
    }
}

// The reference taken here is given back by swap(), or by the destructor if the swap never came.
bool TransitionFade::takeOverOutgoingScene(Scene* outgoing) {
    if (outgoing != nullptr) {
        outgoing->retain();
        outScene_ = outgoing;
    }
    return true;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    if (!inputBlocked_) {
        Director::getInstance()->getEventDispatcher()->blockInput();
        inputBlocked_ = true;
    }
    if (duration_ <= 0.0f) {
        swap();
        finish();
    }
}

void TransitionFade::update(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    // One long frame can pass both marks: with a duration of 0.5, a first step of 0.6 swaps and
    // then finishes. The swap must come first, because finish() tells the new scene that its entry
    // is complete.
    if (!swapped_ && ActionInterval::hasReached(elapsed_, duration_ / 2.0)) {
        swap();
    }
    if (ActionInterval::hasReached(elapsed_, duration_)) {
        finish();
    }
}

void TransitionFade::swap() {
    if (swapped_) {
        return;
    }
    swapped_ = true;
    // The member is cleared before the callbacks run, so getOutScene() is already null inside them
    // and the destructor cannot release the scene a second time.
    if (Scene* out = std::exchange(outScene_, nullptr)) {
        if (out->isRunning()) {
            out->onExitTransitionDidStart();
            out->onExit();
        }
        out->cleanup();
        out->release();
    }
    if (!inScene_->isRunning()) {
        inScene_->onEnter();
    }
}

void TransitionFade::finish() {
    if (finished_) {
        return;
    }
    // Set before replaceScene(), since onExit() and cleanup() need it to recognise a completed
    // hand-over.
    finished_ = true;
    unscheduleUpdate();
    liftInputBlock();
    inScene_->onEnterTransitionDidFinish();
    Director* director = Director::getInstance();
    // A transition replaced before it ended (by another transition) leaves the hand-over to
    // whoever replaced it.
    if (director->getRunningScene() == this) {
        director->replaceScene(inScene_);
    }
}

void TransitionFade::liftInputBlock() {
    if (inputBlocked_) {
        inputBlocked_ = false;
        Director::getInstance()->getEventDispatcher()->unblockInput();
    }
}

void TransitionFade::onExit() {
    Scene::onExit();
    liftInputBlock();
    // Handed over, the new scene stays running under the Director; otherwise whichever scene
    // this transition still runs must exit with it.
    const bool handedOver = finished_ && Director::getInstance()->getRunningScene() == inScene_;
    if (handedOver) {
        return;
    }
    if (outScene_ != nullptr && outScene_->isRunning()) {
        outScene_->onExitTransitionDidStart();
        outScene_->onExit();
    }
    if (swapped_ && inScene_->isRunning()) {
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
    }
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    const bool handedOver = finished_ && Director::getInstance()->getRunningScene() == inScene_;
    if (outScene_ != nullptr) {
        outScene_->cleanup();
    }
    // Before the swap the new scene was never entered from here, and after the hand-over it
    // belongs to the Director; neither case may clean it up.
    if (swapped_ && !handedOver) {
        inScene_->cleanup();
    }
}

uint8_t TransitionFade::getOverlayOpacity() const {
    if (duration_ <= 0.0f || finished_) {
        return 0;
    }
    const double half = duration_ / 2.0;
    // With a duration of 1, elapsed 0.25 gives 0.5 and opacity 128; after the swap, elapsed 0.75
    // gives 1 - 0.25 / 0.5, again 128. The clamp absorbs a frame that overshoots.
    const double progress = swapped_ ? 1.0 - (elapsed_ - half) / half : elapsed_ / half;
    return static_cast<uint8_t>(std::lround(255.0 * std::clamp(progress, 0.0, 1.0)));
}

void TransitionFade::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (Scene* shown = getShownScene()) {
        shown->visit(renderer, parentTransform, parentFlags);
    }
    Scene::visit(renderer, parentTransform, parentFlags);
}

void TransitionFade::forEachInDrawOrder(const std::function<void(Node*)>& visitor) {
    Scene* shown = swapped_ ? inScene_ : outScene_;
    if (shown != nullptr) {
        shown->forEachInDrawOrder(visitor);
    }
    Scene::forEachInDrawOrder(visitor);
}

} // namespace engine
