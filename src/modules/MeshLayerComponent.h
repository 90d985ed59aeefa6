#pragma once

#include "modules/MeshComponent.h"

namespace copperleaf::modules {

/// The grass band along a segment's surface; a MeshComponent with isLayer set. Its outline
/// stays empty.
class MeshLayerComponent : public MeshComponent {
public:
    MeshLayerComponent();

    std::shared_ptr<BaseComponent> clone() const override;
};

} // namespace copperleaf::modules
