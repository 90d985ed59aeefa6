#pragma once

#include "engine/render/model3d/GltfAccessors.h"
#include "engine/render/model3d/ModelData.h"

namespace engine {

/// The materials of a parsed glTF model and the pictures they use (a GltfLoader stage).
/// Pictures stay encoded; one without data in the file is logged and its materials go
/// untextured.
class GltfMaterials {
public:
    explicit GltfMaterials(const GltfAccessors& accessors) : accessors_(accessors) {}

    void read(ModelData& out) const;

private:
    const GltfAccessors& accessors_;
};

} // namespace engine
