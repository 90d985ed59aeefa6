#pragma once

#include <functional>

#include "engine/base/events/EventListener.h"
#include "engine/base/events/KeyCode.h"

namespace engine {

class Event;

/// Key presses and releases (the back key included).
class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "keyboard";

    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    /// Needs at least one of the two callbacks.
    bool checkAvailable() const override {
        return static_cast<bool>(onKeyPressed) || static_cast<bool>(onKeyReleased);
    }

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
};

} // namespace engine
