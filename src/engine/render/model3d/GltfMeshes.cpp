/*
 * Turns each glTF mesh into ModelData primitives that can be drawn without further index checks.
 * Positions are read first, since they set the vertex count that normals, texture coordinates,
 * colours, joints and weights must match. An optional array that fails is dropped and the
 * primitive kept; missing positions, unreadable indices or an index out of range reject the whole
 * primitive. Each primitive is built in a local object, so a rejected one leaves nothing behind in
 * the model.
 */
#include "engine/render/model3d/GltfMeshes.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/base/log/Log.h"

namespace engine {

void GltfMeshes::read(ModelData& out) const {
    const tinygltf::Model& model = accessors_.model();
    bool morphTargets = false;
    bool extraJoints = false;
    // One output mesh per source mesh, even if it ends up with no primitives, so that the mesh
    // indices held by nodes stay right.
    out.meshes.resize(model.meshes.size());
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        out.meshes[m].name = model.meshes[m].name;
        for (const tinygltf::Primitive& source : model.meshes[m].primitives) {
            morphTargets = morphTargets || !source.targets.empty();
            extraJoints = extraJoints || source.attributes.count("JOINTS_1") != 0;
            ModelData::Primitive primitive;
            if (readPrimitive(source, primitive)) {
                out.meshes[m].primitives.push_back(std::move(primitive));
            }
        }
    }
    // Once for the model: a line per primitive would bury everything else in the log.
    if (morphTargets) {
        log("Model %s: morph targets are not drawn; the meshes keep their base shape",
            accessors_.name());
    }
    if (extraJoints) {
        log("Model %s: joints past the first four of a vertex are not drawn", accessors_.name());
    }
}

// Fills `primitive` and returns whether it can be drawn. After false it may be half filled and
// must be thrown away, as read() does.
bool GltfMeshes::readPrimitive(const tinygltf::Primitive& source,
                               ModelData::Primitive& primitive) const {
    const tinygltf::Model& model = accessors_.model();
    // A mode of -1 means the file gave none, and glTF's default is triangles.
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
    // Arrays of another length would be read out of step with the positions, or past their end, so
    // the size must match exactly: 10 vertices need 30 floats here.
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
    readColors(source, primitive);
    readJoints(source, primitive);
    // Without indices the vertices are taken in order, three to a triangle; writing 0, 1, 2 and so
    // on gives both kinds of primitive the same form.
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
        // Integer division rounds down: 8 indices become 6, two whole triangles.
        primitive.indices.resize(primitive.indices.size() / 3 * 3);
    }
    for (uint32_t index : primitive.indices) {
        if (index >= vertices) {
            log("Model %s: index %u past the %zu vertices; primitive skipped", accessors_.name(),
                index, vertices);
            return false;
        }
    }
    // A material index out of range does not cost the primitive; it falls back to -1, no material.
    primitive.material =
        source.material >= 0 && static_cast<size_t>(source.material) < model.materials.size()
            ? source.material
            : -1;
    // An empty index list passes all the checks above but has nothing to draw, so it is left out
    // without a log line.
    return !primitive.indices.empty();
}

// Stores colours as four floats a vertex whatever the file holds. On failure `colors` stays empty
// and the primitive is still drawn.
void GltfMeshes::readColors(const tinygltf::Primitive& source,
                            ModelData::Primitive& primitive) const {
    const auto color = source.attributes.find("COLOR_0");
    if (color == source.attributes.end()) {
        return;
    }
    const size_t vertices = primitive.vertexCount();
    // Red, green and blue, or with alpha: anything else is refused by readFloats.
    const int components = accessors_.componentCount(color->second) == 3 ? 3 : 4;
    std::vector<float> values;
    if (!accessors_.readFloats(color->second, components, values, "COLOR_0") ||
        values.size() != vertices * components) {
        log("Model %s: unusable vertex colours dropped", accessors_.name());
        return;
    }
    primitive.colors.resize(vertices * 4);
    for (size_t v = 0; v < vertices; ++v) {
        for (int c = 0; c < 4; ++c) {
            // The source steps by `components` and the target by 4: with three components, vertex
            // 2 is read from 6 to 8 and written to 8 to 11, its alpha set to 1.
            const float value = c < components ? values[v * components + c] : 1.0f;
            primitive.colors[v * 4 + c] = std::clamp(value, 0.0f, 1.0f);
        }
    }
}

// Works on local arrays and hands them over only when every vertex has passed, so joints and
// weights are either both filled or both empty.
void GltfMeshes::readJoints(const tinygltf::Primitive& source,
                            ModelData::Primitive& primitive) const {
    const auto joints = source.attributes.find("JOINTS_0");
    const auto weights = source.attributes.find("WEIGHTS_0");
    if (joints == source.attributes.end() && weights == source.attributes.end()) {
        return;
    }
    const size_t vertices = primitive.vertexCount();
    std::vector<uint32_t> indices;
    std::vector<float> values;
    // One attribute without the other is refused. The two end() tests must stay in front, as the
    // reads after them use the iterators.
    bool usable = joints != source.attributes.end() && weights != source.attributes.end() &&
                  accessors_.readIntegers(joints->second, 4, indices, "JOINTS_0") &&
                  accessors_.readFloats(weights->second, 4, values, "WEIGHTS_0") &&
                  indices.size() == vertices * 4 && values.size() == vertices * 4;
    for (size_t v = 0; usable && v < vertices; ++v) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            values[v * 4 + k] = std::max(values[v * 4 + k], 0.0f);
            sum += values[v * 4 + k];
            // Joints are stored in 16 bits; without this test 65536 would wrap to joint 0.
            usable = usable && indices[v * 4 + k] <= std::numeric_limits<uint16_t>::max();
        }
        // Exporters round weights; only a vertex that no joint holds cannot be posed.
        usable = usable && sum > 0.0f;
        for (int k = 0; usable && k < 4; ++k) {
            // Scales the weights to sum to 1: 0.5, 0.3, 0.1, 0 add up to 0.9 and become about
            // 0.56, 0.33, 0.11, 0.
            values[v * 4 + k] /= sum;
        }
    }
    if (!usable) {
        log("Model %s: unusable joints or weights dropped; the primitive does not bend",
            accessors_.name());
        return;
    }
    primitive.joints.assign(indices.begin(), indices.end());
    primitive.weights = std::move(values);
}

} // namespace engine
