#pragma once

namespace engine {
class EventCustom;
} // namespace engine

namespace tavelorn {

/// Implemented by every object that receives game events. A receiver subscribes when it is
/// constructed or initialised (subscribeGameEvents) and unsubscribes in its destructor, so it is
/// called exactly while it exists.
class EventDelegate {
public:
    /// Called for every "game_event" post, synchronously, on the main thread. Take the event
    /// with gameEventOf() or eventAs<T>(), which ignore a missing event or missing user data;
    /// ignore codes you do not handle.
    virtual void onEventReceived(engine::EventCustom* event) = 0;

    virtual ~EventDelegate() = default;
};

} // namespace tavelorn
