#include "engine/platform/headless/TouchInput.h"

#include <vector>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/scene/Director.h"

namespace engine {

TouchInput::~TouchInput() {
    fingers_.clear();
}

int TouchInput::freeId() const {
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

void TouchInput::dispatch(Phase phase, Touch* touch) {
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
    dispatch(Phase::BEGAN, touch);
}

void TouchInput::touchMoved(int64_t finger, const Vec2& location) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return;
    }
    const RefPtr<Touch> touch = it->second;
    if (touch->getLocation() == location) {
        return;
    }
    touch->setTouchInfo(touch->getId(), location.x, location.y);
    dispatch(Phase::MOVED, touch.get());
}

void TouchInput::touchEnded(int64_t finger, const Vec2& location) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return;
    }
    const RefPtr<Touch> touch = it->second;
    fingers_.erase(it);
    if (!(touch->getLocation() == location)) {
        touch->setTouchInfo(touch->getId(), location.x, location.y);
    }
    dispatch(Phase::ENDED, touch.get());
}

void TouchInput::cancelAll() {
    std::vector<RefPtr<Touch>> touches;
    for (auto& [finger, touch] : fingers_) {
        touches.push_back(touch);
    }
    fingers_.clear();
    for (const RefPtr<Touch>& touch : touches) {
        dispatch(Phase::CANCELLED, touch.get());
    }
}

} // namespace engine
