/*
 * Wraps an interval action so that its progress is fastest midway; clone() also clones the inner
 * action instead of sharing it.
 */
#pragma once

#include "engine/base/actions/ActionEase.h"

namespace engine {

/// Slow start and end (sine).
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action) {
        return createEase<EaseSineInOut>(action);
    }
    EaseSineInOut* clone() const override { return create(getInnerAction()->clone()); }

protected:
    float ease(float t) const override;
};

} // namespace engine
