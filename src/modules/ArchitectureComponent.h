#pragma once

#include <vector>

#include "app/shared/Vec3.h"
#include "modules/BaseComponent.h"

namespace copperleaf::modules {

/// Buildings of a background segment.
class ArchitectureComponent : public BaseComponent {
public:
    ArchitectureComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    /// (x, y, negated slope angle in degrees, which is the sprite rotation).
    std::vector<tavelorn::Vec3> items;
};

} // namespace copperleaf::modules
