#pragma once

#include "engine/base/actions/MoveBy.h"

namespace engine {

/// Moves the node to a position over the duration; it ends exactly there (shifted by whatever
/// else moved the node meanwhile). The 2-D form leaves the z position alone.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);
    bool initWithDuration(float duration, const Vec3& position, bool withZ);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec3 positionAt(float t) const override;

private:
    Vec3 end_;
    Vec3 origin_;
    bool withZ_ = true;
};

} // namespace engine
