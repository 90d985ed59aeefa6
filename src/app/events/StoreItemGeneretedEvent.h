#pragma once

#include "app/events/BaseEvent.h"

namespace tavelorn::events {

/// The store generated new stock (posted on the main thread).
class StoreItemGeneretedEvent final : public BaseEvent {
public:
    static constexpr int CODE = 16;

    int getType() const override { return CODE; }
};

} // namespace tavelorn::events
