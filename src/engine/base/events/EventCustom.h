#pragma once

#include <string>
#include <utility>

#include "engine/base/events/Event.h"

namespace engine {

/// An event identified by name, carrying an untyped pointer chosen by the sender.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName)
        : Event(Type::CUSTOM), eventName_(std::move(eventName)) {}

    const std::string& getEventName() const { return eventName_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

private:
    std::string eventName_;
    void* userData_ = nullptr;
};

} // namespace engine
