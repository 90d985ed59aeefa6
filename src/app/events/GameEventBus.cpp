/*
 * Carries game events over the engine's dispatcher under one shared name. Posting passes the
 * event's address as user data, a subscription forwards the custom event to its receiver, and
 * gameEventOf() turns the address back into a BaseEvent to read.
 */
#include "app/events/GameEventBus.h"

#include "app/shared/Constants.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/scene/Director.h"

namespace tavelorn::events {

void postGameEvent(const BaseEvent& event) {
    // Receivers only read the event; the dispatcher's user data is untyped and non-const.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        game_event, const_cast<BaseEvent*>(&event));
}

engine::EventListenerCustom* subscribeGameEvents(EventDelegate* receiver) {
    if (receiver == nullptr) {
        return nullptr;
    }
    // The lambda holds the bare receiver pointer, so the listener has to be removed before the
    // receiver is destroyed.
    return engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        game_event, [receiver](engine::EventCustom* event) { receiver->onEventReceived(event); });
}

void unsubscribeGameEvents(engine::EventListenerCustom* listener) {
    if (listener == nullptr) {
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

const BaseEvent* gameEventOf(const engine::EventCustom* event) {
    if (event == nullptr) {
        return nullptr;
    }
    return static_cast<const BaseEvent*>(event->getUserData());
}

} // namespace tavelorn::events
