#pragma once

#include "modules/BaseSystem.h"

namespace copperleaf::modules {

/// One background hill layer, derived from the terrain segment by segment.
class BackgroundSystem : public BaseSystem {
public:
    explicit BackgroundSystem(float factor = 1.0f) : heightFactor(factor) {}

    /// Scale of the random hill heights above the terrain.
    float heightFactor = 1.0f;
};

} // namespace copperleaf::modules
