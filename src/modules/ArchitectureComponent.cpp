/*
 * Reserves room for the buildings up front; a clone is new and empty, whatever its source holds.
 */
#include "modules/ArchitectureComponent.h"

namespace copperleaf::modules {

ArchitectureComponent::ArchitectureComponent() {
    items.reserve(items_capacity);
}

std::shared_ptr<BaseComponent> ArchitectureComponent::clone() const {
    return std::make_shared<ArchitectureComponent>();
}

} // namespace copperleaf::modules
