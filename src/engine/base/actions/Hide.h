#pragma once

#include "engine/base/actions/ActionInstant.h"

namespace engine {

/// Makes the node invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override { return create(); }
    void update(float t) override;
};

} // namespace engine
