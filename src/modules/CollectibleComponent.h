#pragma once

#include <cstddef>
#include <vector>

#include "app/shared/Vec3.h"
#include "modules/BaseComponent.h"

namespace copperleaf::modules {

/// Collectibles of a segment.
class CollectibleComponent : public BaseComponent {
public:
    CollectibleComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    /// Initial capacity, so that a segment's collectibles need no reallocation.
    static constexpr std::size_t items_capacity = 128;

    /// (x, y, kind): kind 0 thunder, 1 adrenaline.
    std::vector<tavelorn::Vec3> items;
};

} // namespace copperleaf::modules
