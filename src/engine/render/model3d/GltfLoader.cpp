/*
 * Turns the bytes of a binary glTF file into a shared, read-only ModelData. cached resolves the
 * file name and looks for an earlier result before it calls load; load parses the bytes with
 * tinygltf, cut off from the file system, and convert runs the reading stages and measures the
 * rest pose. A model that cannot be parsed, has unusable nodes or draws nothing comes back as
 * null.
 */
#include "engine/render/model3d/GltfLoader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include <tiny_gltf.h>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/model3d/GltfAccessors.h"
#include "engine/render/model3d/GltfAnimations.h"
#include "engine/render/model3d/GltfMaterials.h"
#include "engine/render/model3d/GltfMeshes.h"
#include "engine/render/model3d/GltfNodes.h"
#include "engine/render/model3d/GltfSkins.h"
#include "engine/render/model3d/Skinning.h"

namespace engine {
namespace {

// The loader only ever sees the bytes it is given: every file system request is refused.
bool refuseExists(const std::string&, void*) {
    return false;
}
std::string keepPath(const std::string& path, void*) {
    return path;
}
bool refuseRead(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
    // The text ends up in load's log line, so a model that depends on another file names that file
    // there.
    if (error != nullptr) {
        *error += "external file '" + path + "' not read; models must be self-contained\n";
    }
    return false;
}
bool refuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// Keeps pictures encoded: the renderer decodes them when it makes the texture. Pictures in a
// buffer view are copied later, after their byte range has been checked.
bool keepEncoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    // A picture with a buffer view is left empty here, and its view index shows where its bytes
    // are.
    if (image->bufferView < 0 && bytes != nullptr && size > 0) {
        image->image.assign(bytes, bytes + size);
    }
    return true;
}

// The rest pose's box; false when no node draws a triangle.
bool restBounds(ModelData& out) {
    std::vector<Mat4> world(out.nodes.size());
    // Relies on out.order listing a parent before its children, since a child multiplies its
    // parent's finished matrix.
    for (int index : out.order) {
        const ModelData::Node& node = out.nodes[index];
        // Applied to a point from right to left: scale, then rotation, then translation.
        const Mat4 local = Mat4::translation(node.translation) * node.rotation.toMat4() *
                           Mat4::scaling(node.scale);
        world[index] = node.parent >= 0 ? world[node.parent] * local : local;
    }
    bool any = false;
    // The box starts inside out, so the first point sets both corners.
    Vec3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::max());
    Vec3 hi(-lo.x, -lo.y, -lo.z);
    std::vector<Mat4> joints;
    // A second pass, because a skin's joints may come later in the order than the node that draws
    // the mesh, and their world matrices must be ready.
    for (int index : out.order) {
        const ModelData::Node& node = out.nodes[index];
        if (node.mesh < 0) {
            continue;
        }
        if (node.skin >= 0) {
            Skinning::jointMatrices(out.skins[node.skin], world, joints);
        }
        for (const ModelData::Primitive& primitive : out.meshes[node.mesh].primitives) {
            // For a skinned vertex the joint matrices replace the node's own world matrix, as glTF
            // defines it. A primitive without joint data follows its node even when the node has a
            // skin.
            const bool skinned = node.skin >= 0 && !primitive.joints.empty();
            // Goes by indices, so a vertex that no triangle uses does not enlarge the box.
            for (uint32_t v : primitive.indices) {
                const Mat4& m =
                    skinned ? Skinning::vertexMatrix(primitive, v, joints) : world[index];
                const Vec3 p =
                    m.transformPoint({primitive.positions[v * 3], primitive.positions[v * 3 + 1],
                                      primitive.positions[v * 3 + 2]});
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
                any = true;
            }
        }
    }
    // Without a drawn point the corners still hold their inside-out start values, which must not
    // reach the model.
    if (any) {
        out.boundsMin = lo;
        out.boundsMax = hi;
    }
    return any;
}

// Nodes come first because later stages refer to them, and the bounds come last because they need
// nodes, meshes and skins together.
std::shared_ptr<const ModelData> convert(const tinygltf::Model& model, const std::string& name) {
    auto out = std::make_shared<ModelData>();
    if (!GltfNodes::read(model, name, *out)) {
        return nullptr;
    }
    // Keeps references to `model` and `name`, both of which outlive this call.
    const GltfAccessors accessors(model, name);
    GltfMeshes(accessors).read(*out);
    GltfSkins(accessors).read(*out);
    GltfMaterials(accessors).read(*out);
    GltfAnimations(accessors).read(*out);
    if (!restBounds(*out)) {
        log("Model %s: no triangle to draw", name.c_str());
        return nullptr;
    }
    return out;
}

} // namespace

std::shared_ptr<const ModelData> GltfLoader::load(const std::vector<uint8_t>& bytes,
                                                  const std::string& name) {
    // The size is tested first so that memcmp has four bytes to compare.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        log("Model %s: not a glTF binary file", name.c_str());
        return nullptr;
    }
    // tinygltf takes the length as an unsigned int, and a larger size would be cut short by the
    // cast below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
        log("Model %s: file too large", name.c_str());
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    // Both hooks must be set before parsing starts, since tinygltf calls them while it reads the
    // file.
    loader.SetFsCallbacks({refuseExists, keepPath, refuseRead, refuseWrite, nullptr});
    loader.SetImageLoader(keepEncoded, nullptr);
    tinygltf::Model model;
    std::string error;
    std::string warning;
    if (!loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()), "")) {
        // tinygltf ends its messages with line breaks, which would split the log line.
        while (!error.empty() && error.back() == '\n') {
            error.pop_back();
        }
        log("Model %s: cannot be read: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    return convert(model, name);
}

// Keyed by the resolved path, so different names for one file share a single ModelData. Animate3D
// depends on this when it compares model pointers. The map keeps its models until the program
// ends, and it has no lock, so calls must not overlap.
std::shared_ptr<const ModelData> GltfLoader::cached(const std::string& file) {
    static std::map<std::string, std::shared_ptr<const ModelData>> cache;
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        return nullptr;
    }
    if (const auto found = cache.find(path); found != cache.end()) {
        return found->second;
    }
    std::shared_ptr<const ModelData> model =
        load(FileUtils::getInstance().getDataFromFile(path), file);
    // A failed load is not remembered, so the next request tries the file again.
    if (model) {
        cache[path] = model;
    }
    return model;
}

} // namespace engine
