/*
 * Reserves item storage up front; a clone starts empty rather than copying the collectibles.
 */
#include "modules/CollectibleComponent.h"

namespace copperleaf::modules {

CollectibleComponent::CollectibleComponent() {
    items.reserve(items_capacity);
}

std::shared_ptr<BaseComponent> CollectibleComponent::clone() const {
    return std::make_shared<CollectibleComponent>();
}

} // namespace copperleaf::modules
