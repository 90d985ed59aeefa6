#pragma once

#include "engine/base/actions/ScaleTo.h"

namespace engine {

/// Multiplies the node's scale by factors over the duration (the one-value form: x, y and z
/// alike; the two-value form leaves z alone).
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    static ScaleBy* create(float duration, float factorX, float factorY, float factorZ);

    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    Vec3 factor_;
};

} // namespace engine
