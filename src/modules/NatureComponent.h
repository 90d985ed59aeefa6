#pragma once

#include <cstddef>
#include <vector>

#include "app/shared/Vec3.h"
#include "modules/BaseComponent.h"

namespace copperleaf::modules {

/// Vegetation of a segment.
class NatureComponent : public BaseComponent {
public:
    NatureComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    /// Initial capacity: a segment has a plant every 5 to 50 units, some 40 at most.
    static constexpr std::size_t items_capacity = 64;

    /// (x, y, negated slope angle in degrees, which is the sprite rotation).
    std::vector<tavelorn::Vec3> items;
};

} // namespace copperleaf::modules
