/*
 * Tracks the start, previous and current points of a touch; the first update sets all three, so
 * its delta is zero.
 */
#include "engine/base/events/Touch.h"

namespace engine {

Touch* Touch::create() {
    auto* touch = new Touch();
    touch->autorelease();
    return touch;
}

void Touch::setTouchInfo(int id, float x, float y) {
    id_ = id;
    const Vec2 point(x, y);
    if (!started_) {
        started_ = true;
        startLocation_ = point;
        previousLocation_ = point;
    } else {
        // Must run before location_ is overwritten: moving from (1, 1) to (4, 5) then gives a
        // delta of (3, 4).
        previousLocation_ = location_;
    }
    location_ = point;
}

} // namespace engine
