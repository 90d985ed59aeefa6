/*
 * Wraps an interval action so that its progress gathers speed; clone() also clones the inner
 * action instead of sharing it.
 */
#pragma once

#include "engine/base/actions/ActionEase.h"

namespace engine {

/// Slow start (sine).
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action) { return createEase<EaseSineIn>(action); }
    EaseSineIn* clone() const override { return create(getInnerAction()->clone()); }

protected:
    float ease(float t) const override;
};

} // namespace engine
