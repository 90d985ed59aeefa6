/*
 * Builds listeners for named custom events: create() turns away an empty callback, and the
 * constructor derives the listener id from the event name.
 */
#include "engine/base/events/EventListenerCustom.h"

#include <utility>

#include "engine/base/log/Log.h"

namespace engine {

EventListenerCustom::EventListenerCustom(const std::string& eventName, Callback callback)
    : EventListener(Type::CUSTOM, listenerIDFor(eventName)), eventName_(eventName),
      callback_(std::move(callback)) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    if (!callback) {
        log("ERROR EventListenerCustom: no callback for \"%s\"", eventName.c_str());
        return nullptr;
    }
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    // The caller holds no reference of its own; retaining or registering the listener keeps it
    // beyond the autorelease pool.
    listener->autorelease();
    return listener;
}

std::string EventListenerCustom::listenerIDFor(const std::string& eventName) {
    // The prefix keeps custom names apart from the built-in ids.
    return "custom:" + eventName;
}

} // namespace engine
