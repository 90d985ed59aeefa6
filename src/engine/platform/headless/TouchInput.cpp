/*
 * Keeps one Touch for each finger that is down and dispatches its phases to the scene. The map
 * from platform finger to Touch decides what a call means: a second press becomes a move, and a
 * move or lift of an unknown finger does nothing. dispatch() shows the event to the observer first
 * and then sends it through the Director's dispatcher.
 */
#include "engine/platform/headless/TouchInput.h"

#include <vector>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/scene/Director.h"

namespace engine {

TouchInput::~TouchInput() {
    // Fingers still down are dropped without an event; cancelAll() is the call that tells the
    // scene.
    fingers_.clear();
}

int TouchInput::freeId() const {
    // Takes the lowest free number: with 0, 1 and 2 down and 1 lifted, the next finger gets 1.
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& [finger, touch] : fingers_) {
            used = used || touch->getId() == id;
        }
        if (!used) {
            return id;
        }
    }
}

void TouchInput::dispatch(Phase phase, int64_t finger, Touch* touch) {
    if (observer_) {
        InputEvent seen;
        // Relies on Phase listing its values in the same order as the first four of
        // InputEvent::Kind.
        seen.kind = static_cast<InputEvent::Kind>(phase);
        seen.code = finger;
        seen.x = touch->getLocation().x;
        seen.y = touch->getLocation().y;
        observer_(seen);
    }
    static constexpr EventTouch::EventCode codes[] = {
        EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED, EventTouch::EventCode::ENDED,
        EventTouch::EventCode::CANCELLED};
    EventTouch event(codes[static_cast<int>(phase)]);
    event.setTouches({touch});
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void TouchInput::touchBegan(int64_t finger, const Vec2& location) {
    if (fingers_.count(finger) != 0) {
        touchMoved(finger, location);
        return;
    }
    Touch* touch = Touch::create();
    touch->setTouchInfo(freeId(), location.x, location.y);
    fingers_.emplace(finger, RefPtr<Touch>(touch));
    dispatch(Phase::BEGAN, finger, touch);
}

void TouchInput::touchMoved(int64_t finger, const Vec2& location) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return;
    }
    // A copy of the reference, so the Touch survives a handler that lifts or cancels this same
    // finger.
    const RefPtr<Touch> touch = it->second;
    if (touch->getLocation() == location) {
        return;
    }
    touch->setTouchInfo(touch->getId(), location.x, location.y);
    dispatch(Phase::MOVED, finger, touch.get());
}

void TouchInput::touchEnded(int64_t finger, const Vec2& location) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return;
    }
    const RefPtr<Touch> touch = it->second;
    // Erased before the dispatch, so handlers already see the finger as up and its id as free; the
    // local reference keeps the Touch alive until then.
    fingers_.erase(it);
    if (!(touch->getLocation() == location)) {
        touch->setTouchInfo(touch->getId(), location.x, location.y);
    }
    dispatch(Phase::ENDED, finger, touch.get());
}

void TouchInput::touchCancelled(int64_t finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return;
    }
    const RefPtr<Touch> touch = it->second;
    fingers_.erase(it);
    dispatch(Phase::CANCELLED, finger, touch.get());
}

void TouchInput::cancelAll() {
    // touchCancelled() erases from fingers_, and handlers may change it too, so the loop walks a
    // copy of the keys. A finger that has gone meanwhile is ignored.
    std::vector<int64_t> fingers;
    for (const auto& [finger, touch] : fingers_) {
        fingers.push_back(finger);
    }
    for (int64_t finger : fingers) {
        touchCancelled(finger);
    }
}

} // namespace engine
