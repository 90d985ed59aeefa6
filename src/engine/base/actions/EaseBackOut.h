#pragma once

#include "engine/base/actions/ActionEase.h"

namespace engine {

/// Overshoots the end a little, then settles.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action) { return createEase<EaseBackOut>(action); }
    EaseBackOut* clone() const override { return create(getInnerAction()->clone()); }

protected:
    float ease(float t) const override;
};

} // namespace engine
