#include "modules/ArchitectureComponent.h"

namespace copperleaf::modules {

ArchitectureComponent::ArchitectureComponent() {
    items.reserve(128);
}

std::shared_ptr<BaseComponent> ArchitectureComponent::clone() const {
    return std::make_shared<ArchitectureComponent>();
}

} // namespace copperleaf::modules
