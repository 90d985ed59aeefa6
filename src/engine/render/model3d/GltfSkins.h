#pragma once

#include "engine/render/model3d/GltfAccessors.h"
#include "engine/render/model3d/ModelData.h"

namespace engine {

/// The skins of a parsed glTF model and the nodes they bend (a GltfLoader stage), read after
/// the nodes and meshes. A skin that cannot be used (a missing joint node, inverse bind matrices
/// that do not match its joints), or a node whose mesh names a joint its skin does not have, is
/// logged, and that node's mesh is drawn unbent by its own transform.
class GltfSkins {
public:
    explicit GltfSkins(const GltfAccessors& accessors) : accessors_(accessors) {}

    void read(ModelData& out) const;

private:
    bool readSkin(size_t index, const ModelData& out, ModelData::Skin& skin) const;
    static bool fits(const ModelData::Mesh& mesh, const ModelData::Skin& skin);

    const GltfAccessors& accessors_;
};

} // namespace engine
