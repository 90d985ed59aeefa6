/*
 * Reserves the item list at construction; a clone is empty but has the same reservation.
 */
#include "modules/NatureComponent.h"

namespace copperleaf::modules {

NatureComponent::NatureComponent() {
    items.reserve(items_capacity);
}

std::shared_ptr<BaseComponent> NatureComponent::clone() const {
    return std::make_shared<NatureComponent>();
}

} // namespace copperleaf::modules
