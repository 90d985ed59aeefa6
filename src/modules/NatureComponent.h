#pragma once

#include <vector>

#include "app/shared/Vec3.h"
#include "modules/BaseComponent.h"

namespace copperleaf::modules {

/// Vegetation of a segment.
class NatureComponent : public BaseComponent {
public:
    NatureComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    /// (x, y, negated slope angle in degrees, which is the sprite rotation).
    std::vector<tavelorn::Vec3> items;
};

} // namespace copperleaf::modules
