#pragma once

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/events/Touch.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Director.h"

namespace testsupport {

/// One finger: each down() is a new touch, as the platforms make them; phases go through the
/// Director's event dispatcher.
class Finger {
public:
    explicit Finger(int id = 0) : id_(id) {}

    void down(float x, float y) {
        touch_ = engine::RefPtr<engine::Touch>(engine::Touch::create());
        touch_->setTouchInfo(id_, x, y);
        send(engine::EventTouch::EventCode::BEGAN);
    }
    void move(float x, float y) {
        touch_->setTouchInfo(id_, x, y);
        send(engine::EventTouch::EventCode::MOVED);
    }
    void up() { send(engine::EventTouch::EventCode::ENDED); }
    void cancel() { send(engine::EventTouch::EventCode::CANCELLED); }
    /// A press and release on one spot.
    void tap(float x, float y) {
        down(x, y);
        up();
    }
    engine::Touch* touch() const { return touch_.get(); }

private:
    void send(engine::EventTouch::EventCode code) {
        engine::EventTouch event(code);
        event.setTouches({touch_.get()});
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }

    int id_;
    engine::RefPtr<engine::Touch> touch_;
};

} // namespace testsupport
