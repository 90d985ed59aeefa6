/*
 * Wraps an interval action and reshapes its progress through ease(); a clone wraps a clone of the
 * inner action, not the same object.
 */
#pragma once

#include "engine/base/actions/ActionEase.h"

namespace engine {

/// Fast start, long slow end (exponential).
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action) {
        return createEase<EaseExponentialOut>(action);
    }
    EaseExponentialOut* clone() const override { return create(getInnerAction()->clone()); }

protected:
    float ease(float t) const override;
};

} // namespace engine
