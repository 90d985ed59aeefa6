/*
 * Turns pick-up events into plain records that a test can compare. The constructor subscribes the
 * object to the game event bus; each event received is tried as thunder, adrenaline and treasure
 * in turn, and the first match is appended to the list in order of arrival. Other events leave no
 * record. The destructor ends the subscription, so the bus is not left with a pointer to a dead
 * recorder.
 */
#pragma once

#include <vector>

#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TreasureCollectedEvent.h"
#include "app/shared/Vec2.h"

namespace tavelorn::testing {

/// Keeps the pick-up events posted while it lives.
class EventRecorder : public EventDelegate {
public:
    // The amount is the count for thunder, the event's own amount for adrenaline, and 0 for
    // treasure.
    struct Posted {
        int code;
        Vec2 position;
        float amount;
    };

    EventRecorder() : listener_(events::subscribeGameEvents(this)) {}
    ~EventRecorder() override { events::unsubscribeGameEvents(listener_); }
    // A copy would hold the same listener and unsubscribe it a second time.
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        if (const auto* thunder = events::eventAs<events::ThunderCollectedEvent>(event)) {
            posted.push_back({thunder->getType(), thunder->position, float(thunder->count)});
        } else if (const auto* adrenaline =
                       events::eventAs<events::AdrenalineCollectedEvent>(event)) {
            posted.push_back({adrenaline->getType(), adrenaline->position, adrenaline->amount});
        } else if (const auto* treasure = events::eventAs<events::TreasureCollectedEvent>(event)) {
            posted.push_back({treasure->getType(), treasure->position, 0.0f});
        }
    }

    std::vector<Posted> posted;

private:
    engine::EventListenerCustom* listener_;
};

} // namespace tavelorn::testing
