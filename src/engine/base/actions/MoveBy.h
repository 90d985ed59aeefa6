#pragma once

#include "engine/base/actions/ActionInterval.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"

namespace engine {

/// Moves the node by a distance over the duration. Moves add up: if something else moves the
/// node meanwhile (another MoveBy, say), this one carries on from where it was put.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    static MoveBy* create(float duration, const Vec3& delta);
    bool initWithDuration(float duration, const Vec3& delta);

    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    virtual Vec3 positionAt(float t) const;

    Vec3 delta_;
    Vec3 start_;
    Vec3 previous_;
};

} // namespace engine
