#include "modules/NatureComponent.h"

namespace copperleaf::modules {

NatureComponent::NatureComponent() {
    items.reserve(64);
}

std::shared_ptr<BaseComponent> NatureComponent::clone() const {
    return std::make_shared<NatureComponent>();
}

} // namespace copperleaf::modules
