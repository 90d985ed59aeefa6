/*
 * Pairs a key code with a pressed flag, both set at construction and without setters, so one
 * object describes one transition of one key.
 */
#pragma once

#include "engine/base/events/Event.h"
#include "engine/base/events/KeyCode.h"

namespace engine {

/// A key went down or up.
class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode keyCode, bool pressed)
        : Event(Type::KEYBOARD), keyCode_(keyCode), pressed_(pressed) {}

    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode keyCode_;
    bool pressed_;
};

} // namespace engine
