#pragma once

#include <tiny_gltf.h>

#include "engine/render/model3d/GltfAccessors.h"
#include "engine/render/model3d/ModelData.h"

namespace engine {

/// The meshes of a parsed glTF model (a GltfLoader stage): triangle lists with their vertex
/// arrays (positions, normals, texture coordinates, colours, joints and weights) and indices,
/// every index checked against the vertex count. A primitive that cannot be drawn is left out
/// (logged when broken); its mesh stays, possibly empty. An array that cannot be used is
/// logged and dropped. Morph targets and joints past the first four of a vertex are not read:
/// that is logged once for the model.
class GltfMeshes {
public:
    explicit GltfMeshes(const GltfAccessors& accessors) : accessors_(accessors) {}

    void read(ModelData& out) const;

private:
    bool readPrimitive(const tinygltf::Primitive& source, ModelData::Primitive& primitive) const;
    void readColors(const tinygltf::Primitive& source, ModelData::Primitive& primitive) const;
    void readJoints(const tinygltf::Primitive& source, ModelData::Primitive& primitive) const;

    const GltfAccessors& accessors_;
};

} // namespace engine
