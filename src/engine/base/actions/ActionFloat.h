#pragma once

#include <functional>

#include "engine/base/actions/ActionInterval.h"

namespace engine {

/// Ramps a float from one value to another over the duration, handing each frame's value to
/// a setter; the last value is exactly `to`. Counting labels use it.
class ActionFloat : public ActionInterval {
public:
    using Setter = std::function<void(float value)>;

    /// Null without a setter.
    static ActionFloat* create(float duration, float from, float to, Setter setter);
    bool initWithDuration(float duration, float from, float to, Setter setter);

    ActionFloat* clone() const override { return create(getDuration(), from_, to_, setter_); }
    void update(float t) override;

private:
    float from_ = 0.0f;
    float to_ = 0.0f;
    Setter setter_;
};

} // namespace engine
