#pragma once

#include "engine/base/actions/ActionEase.h"

namespace engine {

/// Pulls back a little before moving.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action) { return createEase<EaseBackIn>(action); }
    EaseBackIn* clone() const override { return create(getInnerAction()->clone()); }

protected:
    float ease(float t) const override;
};

} // namespace engine
