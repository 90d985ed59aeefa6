/*
 * Turns factors into an absolute end scale when the action starts, and leaves the interpolation to
 * the inherited update. The factors are stored apart from end_, which a start overwrites, so
 * clones and repeated starts multiply the scale found at that moment.
 */
#include "engine/base/actions/ScaleBy.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createObjectWith(new ScaleBy(), [&](ScaleBy& s) {
        s.factor_ = Vec3(factorX, factorY, 1.0f);
        return s.initWithDuration(duration, s.factor_, false);
    });
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY, float factorZ) {
    return createObjectWith(new ScaleBy(), [&](ScaleBy& s) {
        s.factor_ = Vec3(factorX, factorY, factorZ);
        return s.initWithDuration(duration, s.factor_, true);
    });
}

ScaleBy* ScaleBy::clone() const {
    return withZ_ ? create(getDuration(), factor_.x, factor_.y, factor_.z)
                  : create(getDuration(), factor_.x, factor_.y);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base call must come first, as it reads start_. From (2, 3, 1), factors 2 and 0.5 give
    // (4, 1.5, 1).
    end_ =
        Vec3(start_.x * factor_.x, start_.y * factor_.y, withZ_ ? start_.z * factor_.z : start_.z);
}

} // namespace engine
