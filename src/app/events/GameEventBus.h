#pragma once

#include "app/events/BaseEvent.h"
#include "app/events/EventDelegate.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
} // namespace engine

namespace tavelorn::events {

/// Posts the event on "game_event": every subscribed receiver has run (nested posts included)
/// before this returns, so the event may live on the caller's stack. Main thread only; another
/// thread hands its post to the main thread first (engine::MainThreadQueue).
void postGameEvent(const BaseEvent& event);

/// Subscribes the receiver's onEventReceived to "game_event" and returns the listener, which
/// the receiver keeps and hands to unsubscribeGameEvents in its destructor. A null receiver
/// gives null.
engine::EventListenerCustom* subscribeGameEvents(EventDelegate* receiver);

/// Removes a listener made by subscribeGameEvents; null is ignored.
void unsubscribeGameEvents(engine::EventListenerCustom* listener);

/// The game event a "game_event" custom event carries, or null when there is no custom event
/// or no user data (which receivers ignore).
const BaseEvent* gameEventOf(const engine::EventCustom* event);

/// The carried event as its concrete class when its code is T::CODE, else null.
template <typename T>
const T* eventAs(const engine::EventCustom* event) {
    const BaseEvent* base = gameEventOf(event);
    return base != nullptr && base->getType() == T::CODE ? static_cast<const T*>(base) : nullptr;
}

} // namespace tavelorn::events
