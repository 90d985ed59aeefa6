/*
 * Copies a glTF model's pictures and materials into ModelData. Pictures come first: those without
 * data are skipped, which moves later ones down, so a table from file index to kept index is built
 * on the way. Each material then goes from its texture to the file's picture and through that
 * table.
 */
#include "engine/render/model3d/GltfMaterials.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log/Log.h"

namespace engine {

void GltfMaterials::read(ModelData& out) const {
    const tinygltf::Model& model = accessors_.model();
    // If the second of three pictures is empty, a fresh model gets 0, -1, 1 here; -1 leaves a
    // material untextured.
    std::vector<int> imageOfSource(model.images.size(), -1);
    for (size_t i = 0; i < model.images.size(); ++i) {
        const tinygltf::Image& source = model.images[i];
        ModelData::Image image;
        image.mimeType = source.mimeType;
        if (source.bufferView >= 0) {
            size_t length = 0;
            const unsigned char* bytes = accessors_.viewBytes(source.bufferView, length);
            if (bytes != nullptr) {
                image.encoded.assign(bytes, bytes + length);
            }
        } else {
            image.encoded = source.image;
        }
        if (image.encoded.empty()) {
            log("Model %s: picture %zu has no data in the file", accessors_.name(), i);
            continue;
        }
        imageOfSource[i] = static_cast<int>(out.images.size());
        out.images.push_back(std::move(image));
    }
    for (const tinygltf::Material& source : model.materials) {
        ModelData::Material material;
        material.doubleSided = source.doubleSided;
        const std::vector<double>& factor = source.pbrMetallicRoughness.baseColorFactor;
        if (factor.size() == 4) {
            for (int c = 0; c < 4; ++c) {
                const double v = factor[c];
                // A clamp lets NaN through, so finiteness is tested first; 1.7 becomes 1.
                material.baseColor[c] =
                    std::isfinite(v) ? std::clamp(static_cast<float>(v), 0.0f, 1.0f) : 1.0f;
            }
        }
        const int texture = source.pbrMetallicRoughness.baseColorTexture.index;
        if (texture >= 0 && static_cast<size_t>(texture) < model.textures.size()) {
            const int sourceImage = model.textures[texture].source;
            if (sourceImage >= 0 && static_cast<size_t>(sourceImage) < imageOfSource.size()) {
                material.image = imageOfSource[sourceImage];
            }
        }
        // No material is skipped, even one whose texture is unusable, because primitives refer to
        // materials by their index in the file.
        out.materials.push_back(material);
    }
}

} // namespace engine
