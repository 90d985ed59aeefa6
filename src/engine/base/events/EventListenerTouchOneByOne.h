#pragma once

#include <functional>
#include <vector>

#include "engine/base/events/EventListener.h"

namespace engine {

class Event;
class Touch;

/// Touches one at a time. onTouchBegan decides whether the listener claims the touch; only a
/// claimer receives that touch's moves, end or cancellation. A claiming listener that swallows
/// touches hides the touch from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "touch_one_by_one";

    static EventListenerTouchOneByOne* create();
    ~EventListenerTouchOneByOne() override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    /// Needs onTouchBegan.
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    bool hasClaimed(const Touch* touch) const;

private:
    friend class EventDispatcher;

    EventListenerTouchOneByOne();
    void claim(Touch* touch);
    void unclaim(Touch* touch);
    void unclaimAll();

    bool swallowTouches_ = false;
    std::vector<Touch*> claimedTouches_; // retained
};

} // namespace engine
