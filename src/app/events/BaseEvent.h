#pragma once

namespace tavelorn::events {

/// A game event: posted by address as the user data of a "game_event" custom event, on the
/// main thread, and delivered synchronously, so the object lives on the poster's stack for the
/// duration of one post. Receivers switch on getType() and read the concrete class of that code.
class BaseEvent {
public:
    /// The event's type code; each concrete class returns its own constant `code`.
    virtual int getType() const = 0;

protected:
    BaseEvent() = default;
    BaseEvent(const BaseEvent&) = default;
    BaseEvent& operator=(const BaseEvent&) = default;
    // Events are never owned through this base, so the destructor stays non-virtual; protected,
    // so that deleting through a BaseEvent pointer does not compile.
    ~BaseEvent() = default;
};

} // namespace tavelorn::events
