#pragma once

#include "engine/base/actions/ActionInterval.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/render/model3d/Animation3D.h"

namespace engine {

/// Plays a model's node animation (Animation3D) on a Sprite3D made from the same model, at a
/// speed: 1 as authored, 2 twice as fast, a negative speed backwards (from the end to the
/// start). The action lasts the animation's length divided by the speed's size; when it ends
/// the model keeps the last pose.
class Animate3D : public ActionInterval {
public:
    /// Null for a null animation.
    static Animate3D* create(Animation3D* animation);

    bool initWithAnimation(Animation3D* animation);

    /// Changes the speed and with it the duration; set it before running the action.
    void setSpeed(float speed);
    float getSpeed() const { return speed_; }
    Animation3D* getAnimation() const { return animation_.get(); }

    Animate3D* clone() const override;
    /// A target that is not a Sprite3D of the animation's model is logged and left alone.
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Animate3D() = default;
    ~Animate3D() override = default;

private:
    RefPtr<Animation3D> animation_;
    float speed_ = 1.0f;
    bool applies_ = false;
};

} // namespace engine
