/*
 * Keeps the touches a listener has claimed, holding one reference to each from claim() until
 * unclaim(), unclaimAll() or destruction.
 */
#include "engine/base/events/EventListenerTouchOneByOne.h"

#include <algorithm>

#include "engine/base/events/Touch.h"

namespace engine {

EventListenerTouchOneByOne::EventListenerTouchOneByOne()
    : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() {
    unclaimAll();
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(claimedTouches_.begin(), claimedTouches_.end(), touch) !=
           claimedTouches_.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    // Claiming twice adds neither a second entry nor a second reference, so a single unclaim()
    // balances it.
    if (!hasClaimed(touch)) {
        touch->retain();
        claimedTouches_.push_back(touch);
    }
}

void EventListenerTouchOneByOne::unclaim(Touch* touch) {
    auto it = std::find(claimedTouches_.begin(), claimedTouches_.end(), touch);
    if (it != claimedTouches_.end()) {
        claimedTouches_.erase(it);
        touch->release();
    }
}

void EventListenerTouchOneByOne::unclaimAll() {
    std::vector<Touch*> touches;
    // Emptying the member before the releases means that code run by a release finds no claims
    // left.
    touches.swap(claimedTouches_);
    for (Touch* touch : touches) {
        touch->release();
    }
}

} // namespace engine
