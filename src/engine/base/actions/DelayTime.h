#pragma once

#include "engine/base/actions/ActionInterval.h"

namespace engine {

/// Does nothing for the duration; a pause inside a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override { return create(getDuration()); }
};

} // namespace engine
