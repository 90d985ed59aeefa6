#pragma once

#include <functional>
#include <string>

#include "engine/base/events/EventListener.h"

namespace engine {

class EventCustom;

/// Receives the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    /// An autoreleased listener, or null without a callback.
    static EventListenerCustom* create(const std::string& eventName, Callback callback);
    /// The listener id of the custom events with that name.
    static std::string listenerIDFor(const std::string& eventName);

    bool checkAvailable() const override { return static_cast<bool>(callback_); }
    const std::string& getEventName() const { return eventName_; }
    void invoke(EventCustom* event) const { callback_(event); }

private:
    EventListenerCustom(const std::string& eventName, Callback callback);

    std::string eventName_;
    Callback callback_;
};

} // namespace engine
