/*
 * Sorts posted game events into public lists and counters that a test reads directly. The object
 * subscribes itself on construction and unsubscribes on destruction, so it must exist before the
 * events of interest are posted. Steps and tricks keep their order of arrival, each in its own
 * list, so their order relative to one another is not recorded.
 */
#pragma once

#include <vector>

#include "app/events/CameraOverviewEvent.h"
#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStepEvent.h"

namespace testsupport {

/// The tutorial's steps, its end, the tricks and the camera's overviews, as posted while it
/// lives.
class TutorialLog : public tavelorn::EventDelegate {
public:
    TutorialLog() : listener_(tavelorn::events::subscribeGameEvents(this)) {}
    ~TutorialLog() override { tavelorn::events::unsubscribeGameEvents(listener_); }
    TutorialLog(const TutorialLog&) = delete;
    TutorialLog& operator=(const TutorialLog&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        namespace events = tavelorn::events;
        // The first matching type takes the event; events of other types fall through and leave
        // the log unchanged.
        if (const auto* step = events::eventAs<events::TutorialStepEvent>(event)) {
            steps.push_back(step->step);
        } else if (events::eventAs<events::TutorialEndedEvent>(event) != nullptr) {
            ++ended;
        } else if (const auto* trick = events::eventAs<events::TrickEvent>(event)) {
            tricks.push_back(trick->trick);
        } else if (events::eventAs<events::CameraOverviewEvent>(event) != nullptr) {
            ++overviews;
        }
    }

    std::vector<int> steps;
    std::vector<tavelorn::events::TrickType> tricks;
    int ended = 0;
    int overviews = 0;

private:
    // Declared last, so the lists and counters are initialised before the constructor subscribes.
    engine::EventListenerCustom* listener_;
};

} // namespace testsupport
