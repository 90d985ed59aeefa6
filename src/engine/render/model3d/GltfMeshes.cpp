#include "engine/render/model3d/GltfMeshes.h"

#include <utility>

#include "engine/base/log/Log.h"

namespace engine {

void GltfMeshes::read(ModelData& out) const {
    const tinygltf::Model& model = accessors_.model();
    out.meshes.resize(model.meshes.size());
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        out.meshes[m].name = model.meshes[m].name;
        for (const tinygltf::Primitive& source : model.meshes[m].primitives) {
            ModelData::Primitive primitive;
            if (readPrimitive(source, primitive)) {
                out.meshes[m].primitives.push_back(std::move(primitive));
            }
        }
    }
}

bool GltfMeshes::readPrimitive(const tinygltf::Primitive& source,
                               ModelData::Primitive& primitive) const {
    const tinygltf::Model& model = accessors_.model();
    if (source.mode != -1 && source.mode != TINYGLTF_MODE_TRIANGLES) {
        log("Model %s: a primitive of mode %d skipped; only triangle lists are drawn",
            accessors_.name(), source.mode);
        return false;
    }
    const auto position = source.attributes.find("POSITION");
    if (position == source.attributes.end() ||
        !accessors_.readFloats(position->second, 3, primitive.positions, "POSITION")) {
        log("Model %s: a primitive without usable positions skipped", accessors_.name());
        return false;
    }
    const size_t vertices = primitive.vertexCount();
    const auto normal = source.attributes.find("NORMAL");
    if (normal != source.attributes.end() &&
        (!accessors_.readFloats(normal->second, 3, primitive.normals, "NORMAL") ||
         primitive.normals.size() != vertices * 3)) {
        log("Model %s: unusable normals dropped", accessors_.name());
        primitive.normals.clear();
    }
    const auto uv = source.attributes.find("TEXCOORD_0");
    if (uv != source.attributes.end() &&
        (!accessors_.readFloats(uv->second, 2, primitive.texCoords, "TEXCOORD_0") ||
         primitive.texCoords.size() != vertices * 2)) {
        log("Model %s: unusable texture coordinates dropped", accessors_.name());
        primitive.texCoords.clear();
    }
    if (source.indices >= 0) {
        if (!accessors_.readIndices(source.indices, primitive.indices)) {
            return false;
        }
    } else {
        primitive.indices.resize(vertices);
        for (size_t i = 0; i < vertices; ++i) {
            primitive.indices[i] = static_cast<uint32_t>(i);
        }
    }
    if (primitive.indices.size() % 3 != 0) {
        log("Model %s: %zu indices do not make whole triangles; the rest is dropped",
            accessors_.name(), primitive.indices.size());
        primitive.indices.resize(primitive.indices.size() / 3 * 3);
    }
    for (uint32_t index : primitive.indices) {
        if (index >= vertices) {
            log("Model %s: index %u past the %zu vertices; primitive skipped", accessors_.name(),
                index, vertices);
            return false;
        }
    }
    primitive.material =
        source.material >= 0 && static_cast<size_t>(source.material) < model.materials.size()
            ? source.material
            : -1;
    return !primitive.indices.empty();
}

} // namespace engine
