#include "engine/render/model3d/GltfSkins.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/log/Log.h"

namespace engine {
namespace {

// Far above any rig the game would draw; a file beyond it is refused rather than trusted.
constexpr size_t MAX_JOINTS = 1024;
constexpr float AFFINE_TOLERANCE = 1e-4f;

} // namespace

void GltfSkins::read(ModelData& out) const {
    const tinygltf::Model& model = accessors_.model();
    // Skins keep their indices in the file; one that cannot be used stays empty.
    std::vector<bool> usable(model.skins.size(), false);
    out.skins.resize(model.skins.size());
    for (size_t s = 0; s < model.skins.size(); ++s) {
        usable[s] = readSkin(s, out, out.skins[s]);
        if (!usable[s]) {
            out.skins[s] = {};
        }
    }
    for (size_t i = 0; i < out.nodes.size(); ++i) {
        ModelData::Node& node = out.nodes[i];
        const int skin = model.nodes[i].skin;
        if (skin < 0 || node.mesh < 0) {
            continue;
        }
        if (static_cast<size_t>(skin) >= out.skins.size()) {
            log("Model %s: node %zu refers to a missing skin %d; its mesh does not bend",
                accessors_.name(), i, skin);
        } else if (usable[skin]) {
            if (fits(out.meshes[node.mesh], out.skins[skin])) {
                node.skin = skin;
            } else {
                log("Model %s: node %zu's mesh names joints its skin %d does not have; it does "
                    "not bend",
                    accessors_.name(), i, skin);
            }
        }
    }
}

bool GltfSkins::readSkin(size_t index, const ModelData& out, ModelData::Skin& skin) const {
    const tinygltf::Skin& source = accessors_.model().skins[index];
    if (source.joints.empty() || source.joints.size() > MAX_JOINTS) {
        log("Model %s: skin %zu has %zu joints, not 1 to %zu; it does not bend its meshes",
            accessors_.name(), index, source.joints.size(), MAX_JOINTS);
        return false;
    }
    for (int joint : source.joints) {
        if (joint < 0 || static_cast<size_t>(joint) >= out.nodes.size()) {
            log("Model %s: skin %zu names a missing node %d; it does not bend its meshes",
                accessors_.name(), index, joint);
            return false;
        }
    }
    skin.joints = source.joints;
    skin.inverseBind.assign(source.joints.size(), Mat4());
    if (source.inverseBindMatrices < 0) {
        return true;
    }
    std::vector<float> values;
    if (!accessors_.readFloats(source.inverseBindMatrices, 16, values, "inverse bind matrices")) {
        return false;
    }
    if (values.size() != skin.joints.size() * 16) {
        log("Model %s: skin %zu has %zu inverse bind matrices for %zu joints; it does not bend "
            "its meshes",
            accessors_.name(), index, values.size() / 16, skin.joints.size());
        return false;
    }
    for (size_t j = 0; j < skin.joints.size(); ++j) {
        const float* m = values.data() + j * 16;
        // A projective matrix would divide posed points by zero; bind matrices never are one.
        if (std::fabs(m[3]) > AFFINE_TOLERANCE || std::fabs(m[7]) > AFFINE_TOLERANCE ||
            std::fabs(m[11]) > AFFINE_TOLERANCE || std::fabs(m[15] - 1.0f) > AFFINE_TOLERANCE) {
            log("Model %s: skin %zu has an inverse bind matrix that is not affine; it does not "
                "bend its meshes",
                accessors_.name(), index);
            return false;
        }
        Mat4& bind = skin.inverseBind[j];
        std::copy(m, m + 16, bind.m);
        bind.m[3] = bind.m[7] = bind.m[11] = 0.0f;
        bind.m[15] = 1.0f;
    }
    return true;
}

// Whether every joint the mesh leans on is one of the skin's. A joint of no weight is never
// looked up, so its index does not matter.
bool GltfSkins::fits(const ModelData::Mesh& mesh, const ModelData::Skin& skin) {
    for (const ModelData::Primitive& primitive : mesh.primitives) {
        for (size_t k = 0; k < primitive.joints.size(); ++k) {
            if (primitive.weights[k] > 0.0f && primitive.joints[k] >= skin.joints.size()) {
                return false;
            }
        }
    }
    return true;
}

} // namespace engine
