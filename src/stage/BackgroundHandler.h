#pragma once

#include "stage/MeshHandler.h"

namespace tavelorn {

/// One background hill layer: its strips drawn exactly as the terrain's, with the same two
/// textures sampled nearest-neighbour (far away, smoothing shows only as blur). The layer's
/// NatureHandler and ArchitectureHandler are its children, so they share its depth.
class BackgroundHandler : public MeshHandler {
public:
    /// Null (logged) when a shader or a texture cannot be had.
    static BackgroundHandler* create();

    using engine::Node::init;
    bool init() override;

protected:
    BackgroundHandler() = default;
    ~BackgroundHandler() override = default;
};

} // namespace tavelorn
