#pragma once

#include "engine/base/actions/ActionInterval.h"
#include "engine/base/math/Vec3.h"

namespace engine {

/// Scales the node to a scale over the duration, ending exactly there. The one-value form sets
/// x, y and z alike; the two-value form leaves z alone.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    static ScaleTo* create(float duration, float scaleX, float scaleY, float scaleZ);
    bool initWithDuration(float duration, const Vec3& scale, bool withZ);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec3 start_;
    Vec3 end_;
    bool withZ_ = true;
};

} // namespace engine
