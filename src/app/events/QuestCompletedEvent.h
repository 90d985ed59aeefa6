/*
 * Carries a completed mission to the receivers of game events, sharing its ownership.
 */
#pragma once

#include <memory>
#include <utility>

#include "app/events/BaseEvent.h"

namespace tavelorn::missions {
class Mission;
} // namespace tavelorn::missions

namespace tavelorn::events {

/// A mission was completed.
class QuestCompletedEvent final : public BaseEvent {
public:
    static constexpr int CODE = 8;

    QuestCompletedEvent() = default;
    explicit QuestCompletedEvent(std::shared_ptr<missions::Mission> completed)
        : mission(std::move(completed)) {}

    int getType() const override { return CODE; }

    // Null in a default-built event; a receiver that copies the pointer keeps the mission alive
    // after the post.
    std::shared_ptr<missions::Mission> mission;
};

} // namespace tavelorn::events
