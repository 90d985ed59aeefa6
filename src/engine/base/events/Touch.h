#pragma once

#include "engine/base/math/Vec2.h"
#include "engine/base/objects/Ref.h"

namespace engine {

/// One finger (or the mouse) from touch-down to touch-up, in design coordinates. The platform
/// keeps one Touch per finger and updates it as the finger moves.
class Touch : public Ref {
public:
    static Touch* create();

    /// The first call sets the id and the start point; later calls move the touch (the old
    /// location becomes the previous one).
    void setTouchInfo(int id, float x, float y);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previousLocation_; }
    Vec2 getStartLocation() const { return startLocation_; }
    /// Location minus previous location.
    Vec2 getDelta() const { return location_ - previousLocation_; }

private:
    int id_ = 0;
    bool started_ = false;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
};

} // namespace engine
