/*
 * Wraps an interval action so that its progress slows towards the end; clone() also clones the
 * inner action instead of sharing it.
 */
#pragma once

#include "engine/base/actions/ActionEase.h"

namespace engine {

/// Slow end (sine).
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action) { return createEase<EaseSineOut>(action); }
    EaseSineOut* clone() const override { return create(getInnerAction()->clone()); }

protected:
    float ease(float t) const override;
};

} // namespace engine
