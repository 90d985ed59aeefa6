#pragma once

#include <utility>
#include <vector>

#include "engine/base/events/Event.h"

namespace engine {

class Touch;

/// Touches that began, moved, ended or were cancelled in one platform event. The touches are
/// owned by the sender.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    explicit EventTouch(EventCode code = EventCode::BEGAN) : Event(Type::TOUCH), code_(code) {}

    EventCode getEventCode() const { return code_; }
    void setEventCode(EventCode code) { code_ = code; }
    const std::vector<Touch*>& getTouches() const { return touches_; }
    void setTouches(std::vector<Touch*> touches) { touches_ = std::move(touches); }

private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

} // namespace engine
