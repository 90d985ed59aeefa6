#pragma once

#include <string>

#include <tiny_gltf.h>

#include "engine/render/model3d/ModelData.h"

namespace engine {

/// The node tree of a parsed glTF model (a GltfLoader stage): names, meshes, rest transforms,
/// parents and children, the scene's roots and the parents-first order.
class GltfNodes {
public:
    /// Fills `out`'s nodes, roots and order. False (logged under `name`) when there are too many
    /// nodes, a transform is not finite, a child is bad twice over or the tree has a cycle.
    static bool read(const tinygltf::Model& model, const std::string& name, ModelData& out);

private:
    static void readTransform(const tinygltf::Node& source, ModelData::Node& node);
    static bool order(const tinygltf::Model& model, const std::string& name, ModelData& out);
};

} // namespace engine
