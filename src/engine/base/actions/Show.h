#pragma once

#include "engine/base/actions/ActionInstant.h"

namespace engine {

/// Makes the node visible.
class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override { return create(); }
    void update(float t) override;
};

} // namespace engine
