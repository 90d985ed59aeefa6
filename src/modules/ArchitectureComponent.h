#pragma once

#include <cstddef>
#include <vector>

#include "app/shared/Vec3.h"
#include "modules/BaseComponent.h"

namespace copperleaf::modules {

/// Buildings of a background segment.
class ArchitectureComponent : public BaseComponent {
public:
    ArchitectureComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    /// Initial capacity: a segment has a building every 30 to 200 units, some 20 at most.
    static constexpr std::size_t items_capacity = 128;

    /// (x, y, negated slope angle in degrees, which is the sprite rotation).
    std::vector<tavelorn::Vec3> items;
};

} // namespace copperleaf::modules
