#include "engine/render/model3d/GltfLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include <tiny_gltf.h>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {
namespace {

// Bounds far above the game's models; a file beyond them is refused rather than trusted.
constexpr size_t kMaxElements = size_t(1) << 22;
constexpr size_t kMaxNodes = 4096;

// The loader only ever sees the bytes it is given: every file system request is refused.
bool refuseExists(const std::string&, void*) {
    return false;
}
std::string keepPath(const std::string& path, void*) {
    return path;
}
bool refuseRead(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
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
    if (image->bufferView < 0 && bytes != nullptr && size > 0) {
        image->image.assign(bytes, bytes + size);
    }
    return true;
}

class Converter {
public:
    Converter(const tinygltf::Model& model, const std::string& name) : model_(model), name_(name) {}

    std::shared_ptr<const ModelData> run() {
        auto out = std::make_shared<ModelData>();
        if (!nodes(*out) || !meshes(*out)) {
            return nullptr;
        }
        materials(*out);
        animations(*out);
        if (!bounds(*out)) {
            log("Model %s: no triangle to draw", name_.c_str());
            return nullptr;
        }
        return out;
    }

private:
    // The bytes of a buffer view, or null when the view or its buffer is out of range.
    const unsigned char* viewBytes(int viewIndex, size_t& length) const {
        if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= model_.bufferViews.size()) {
            return nullptr;
        }
        const tinygltf::BufferView& view = model_.bufferViews[viewIndex];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model_.buffers.size()) {
            return nullptr;
        }
        const std::vector<unsigned char>& data = model_.buffers[view.buffer].data;
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
            return nullptr;
        }
        length = view.byteLength;
        return data.data() + view.byteOffset;
    }

    // Reads an accessor as floats, `components` per element, from float or (normalised)
    // integer storage. False (logged) on any inconsistency.
    bool readFloats(int accessorIndex, int components, std::vector<float>& out,
                    const char* what) const {
        if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model_.accessors.size()) {
            log("Model %s: %s refers to a missing accessor", name_.c_str(), what);
            return false;
        }
        const tinygltf::Accessor& accessor = model_.accessors[accessorIndex];
        if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)) != components) {
            log("Model %s: %s has %d components per element, expected %d", name_.c_str(), what,
                tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)), components);
            return false;
        }
        const unsigned char* base = nullptr;
        size_t stride = 0;
        if (!elements(accessor, what, base, stride)) {
            return false;
        }
        const int type = accessor.componentType;
        if (type != TINYGLTF_COMPONENT_TYPE_FLOAT && !accessor.normalized) {
            log("Model %s: %s stores integers that are not normalised", name_.c_str(), what);
            return false;
        }
        out.resize(accessor.count * components);
        for (size_t i = 0; i < accessor.count; ++i) {
            const unsigned char* element = base + i * stride;
            for (int c = 0; c < components; ++c) {
                float value = 0.0f;
                switch (type) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&value, element + c * 4, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    value = element[c] / 255.0f;
                    break;
                case TINYGLTF_COMPONENT_TYPE_BYTE:
                    value = std::max(static_cast<int8_t>(element[c]) / 127.0f, -1.0f);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t v = 0;
                    std::memcpy(&v, element + c * 2, 2);
                    value = v / 65535.0f;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t v = 0;
                    std::memcpy(&v, element + c * 2, 2);
                    value = std::max(v / 32767.0f, -1.0f);
                    break;
                }
                default:
                    log("Model %s: %s has component type %d, not readable as numbers",
                        name_.c_str(), what, type);
                    return false;
                }
                if (!std::isfinite(value)) {
                    log("Model %s: %s holds a value that is not finite", name_.c_str(), what);
                    return false;
                }
                out[i * components + c] = value;
            }
        }
        return true;
    }

    bool readIndices(int accessorIndex, std::vector<uint32_t>& out) const {
        if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model_.accessors.size()) {
            log("Model %s: indices refer to a missing accessor", name_.c_str());
            return false;
        }
        const tinygltf::Accessor& accessor = model_.accessors[accessorIndex];
        if (accessor.type != TINYGLTF_TYPE_SCALAR) {
            log("Model %s: indices are not scalars", name_.c_str());
            return false;
        }
        const unsigned char* base = nullptr;
        size_t stride = 0;
        if (!elements(accessor, "indices", base, stride)) {
            return false;
        }
        out.resize(accessor.count);
        for (size_t i = 0; i < accessor.count; ++i) {
            const unsigned char* element = base + i * stride;
            switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                out[i] = element[0];
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v = 0;
                std::memcpy(&v, element, 2);
                out[i] = v;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                std::memcpy(&out[i], element, 4);
                break;
            default:
                log("Model %s: indices have component type %d", name_.c_str(),
                    accessor.componentType);
                return false;
            }
        }
        return true;
    }

    // The first element and the stride of an accessor, after checking that every element lies
    // inside its buffer view.
    bool elements(const tinygltf::Accessor& accessor, const char* what, const unsigned char*& base,
                  size_t& stride) const {
        if (accessor.sparse.isSparse) {
            log("Model %s: %s is a sparse accessor, which is not supported", name_.c_str(), what);
            return false;
        }
        if (accessor.count > kMaxElements) {
            log("Model %s: %s has %zu elements, more than the %zu allowed", name_.c_str(), what,
                accessor.count, kMaxElements);
            return false;
        }
        const int componentSize =
            tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
        const int components =
            tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
        if (componentSize <= 0 || components <= 0) {
            log("Model %s: %s has an unknown element type", name_.c_str(), what);
            return false;
        }
        size_t length = 0;
        const unsigned char* bytes = viewBytes(accessor.bufferView, length);
        if (bytes == nullptr) {
            log("Model %s: %s lies outside the file's buffers", name_.c_str(), what);
            return false;
        }
        const tinygltf::BufferView& view = model_.bufferViews[accessor.bufferView];
        const size_t elementSize = static_cast<size_t>(componentSize) * components;
        stride = view.byteStride == 0 ? elementSize : view.byteStride;
        if (stride < elementSize || stride % componentSize != 0 || stride > 256) {
            log("Model %s: %s has a byte stride of %zu", name_.c_str(), what, stride);
            return false;
        }
        if (accessor.count > 0) {
            const uint64_t last = static_cast<uint64_t>(accessor.byteOffset) +
                                  static_cast<uint64_t>(stride) * (accessor.count - 1) +
                                  elementSize;
            if (accessor.byteOffset > length || last > length) {
                log("Model %s: %s runs past the end of its buffer view", name_.c_str(), what);
                return false;
            }
        }
        base = bytes + std::min(accessor.byteOffset, length);
        return true;
    }

    bool nodes(ModelData& out) {
        if (model_.nodes.size() > kMaxNodes) {
            log("Model %s: %zu nodes, more than the %zu allowed", name_.c_str(),
                model_.nodes.size(), kMaxNodes);
            return false;
        }
        out.nodes.resize(model_.nodes.size());
        for (size_t i = 0; i < model_.nodes.size(); ++i) {
            const tinygltf::Node& source = model_.nodes[i];
            ModelData::Node& node = out.nodes[i];
            node.name = source.name;
            node.mesh = source.mesh >= 0 && static_cast<size_t>(source.mesh) < model_.meshes.size()
                            ? source.mesh
                            : -1;
            if (source.matrix.size() == 16) {
                Mat4 matrix;
                for (int k = 0; k < 16; ++k) {
                    matrix.m[k] = static_cast<float>(source.matrix[k]);
                }
                node.translation = {matrix.m[12], matrix.m[13], matrix.m[14]};
                const auto columnLength = [&](int c) {
                    return std::sqrt(matrix.m[c * 4] * matrix.m[c * 4] +
                                     matrix.m[c * 4 + 1] * matrix.m[c * 4 + 1] +
                                     matrix.m[c * 4 + 2] * matrix.m[c * 4 + 2]);
                };
                node.scale = {columnLength(0), columnLength(1), columnLength(2)};
                node.rotation = Quaternion::fromRotationMatrix(matrix);
            } else {
                if (source.translation.size() == 3) {
                    node.translation = {static_cast<float>(source.translation[0]),
                                        static_cast<float>(source.translation[1]),
                                        static_cast<float>(source.translation[2])};
                }
                if (source.rotation.size() == 4) {
                    node.rotation = Quaternion(static_cast<float>(source.rotation[0]),
                                               static_cast<float>(source.rotation[1]),
                                               static_cast<float>(source.rotation[2]),
                                               static_cast<float>(source.rotation[3]))
                                        .normalized();
                }
                if (source.scale.size() == 3) {
                    node.scale = {static_cast<float>(source.scale[0]),
                                  static_cast<float>(source.scale[1]),
                                  static_cast<float>(source.scale[2])};
                }
            }
            const Vec3& t = node.translation;
            const Vec3& s = node.scale;
            if (!std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(t.z) ||
                !std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) {
                log("Model %s: node %zu has a transform that is not finite", name_.c_str(), i);
                return false;
            }
            for (int child : source.children) {
                if (child < 0 || static_cast<size_t>(child) >= model_.nodes.size() ||
                    static_cast<size_t>(child) == i || out.nodes[child].parent >= 0) {
                    log("Model %s: node %zu has a bad child %d", name_.c_str(), i, child);
                    return false;
                }
                out.nodes[child].parent = static_cast<int>(i);
                node.children.push_back(child);
            }
        }

        std::vector<int> roots;
        if (!model_.scenes.empty()) {
            const size_t scene =
                model_.defaultScene >= 0 &&
                        static_cast<size_t>(model_.defaultScene) < model_.scenes.size()
                    ? model_.defaultScene
                    : 0;
            roots = model_.scenes[scene].nodes;
        } else {
            for (size_t i = 0; i < out.nodes.size(); ++i) {
                if (out.nodes[i].parent < 0) {
                    roots.push_back(static_cast<int>(i));
                }
            }
        }
        // Each node has one parent at most, so a walk that meets a node twice found a cycle.
        std::vector<bool> seen(out.nodes.size(), false);
        std::vector<int> stack;
        for (int root : roots) {
            if (root < 0 || static_cast<size_t>(root) >= out.nodes.size() ||
                out.nodes[root].parent >= 0 || seen[root]) {
                log("Model %s: scene root %d is not a top node", name_.c_str(), root);
                return false;
            }
            out.roots.push_back(root);
            stack.push_back(root);
            while (!stack.empty()) {
                const int node = stack.back();
                stack.pop_back();
                if (seen[node]) {
                    log("Model %s: the node tree has a cycle", name_.c_str());
                    return false;
                }
                seen[node] = true;
                out.order.push_back(node);
                const std::vector<int>& children = out.nodes[node].children;
                stack.insert(stack.end(), children.rbegin(), children.rend());
            }
        }
        return true;
    }

    bool meshes(ModelData& out) {
        out.meshes.resize(model_.meshes.size());
        for (size_t m = 0; m < model_.meshes.size(); ++m) {
            out.meshes[m].name = model_.meshes[m].name;
            for (const tinygltf::Primitive& source : model_.meshes[m].primitives) {
                ModelData::Primitive primitive;
                if (readPrimitive(source, primitive)) {
                    out.meshes[m].primitives.push_back(std::move(primitive));
                }
            }
        }
        return true;
    }

    bool readPrimitive(const tinygltf::Primitive& source, ModelData::Primitive& primitive) {
        if (source.mode != -1 && source.mode != TINYGLTF_MODE_TRIANGLES) {
            log("Model %s: a primitive of mode %d skipped; only triangle lists are drawn",
                name_.c_str(), source.mode);
            return false;
        }
        const auto position = source.attributes.find("POSITION");
        if (position == source.attributes.end() ||
            !readFloats(position->second, 3, primitive.positions, "POSITION")) {
            log("Model %s: a primitive without usable positions skipped", name_.c_str());
            return false;
        }
        const size_t vertices = primitive.vertexCount();
        const auto normal = source.attributes.find("NORMAL");
        if (normal != source.attributes.end() &&
            (!readFloats(normal->second, 3, primitive.normals, "NORMAL") ||
             primitive.normals.size() != vertices * 3)) {
            log("Model %s: unusable normals dropped", name_.c_str());
            primitive.normals.clear();
        }
        const auto uv = source.attributes.find("TEXCOORD_0");
        if (uv != source.attributes.end() &&
            (!readFloats(uv->second, 2, primitive.texCoords, "TEXCOORD_0") ||
             primitive.texCoords.size() != vertices * 2)) {
            log("Model %s: unusable texture coordinates dropped", name_.c_str());
            primitive.texCoords.clear();
        }
        if (source.indices >= 0) {
            if (!readIndices(source.indices, primitive.indices)) {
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
                name_.c_str(), primitive.indices.size());
            primitive.indices.resize(primitive.indices.size() / 3 * 3);
        }
        for (uint32_t index : primitive.indices) {
            if (index >= vertices) {
                log("Model %s: index %u past the %zu vertices; primitive skipped", name_.c_str(),
                    index, vertices);
                return false;
            }
        }
        primitive.material =
            source.material >= 0 && static_cast<size_t>(source.material) < model_.materials.size()
                ? source.material
                : -1;
        return !primitive.indices.empty();
    }

    void materials(ModelData& out) {
        std::vector<int> imageOfSource(model_.images.size(), -1);
        for (size_t i = 0; i < model_.images.size(); ++i) {
            const tinygltf::Image& source = model_.images[i];
            ModelData::Image image;
            image.mimeType = source.mimeType;
            if (source.bufferView >= 0) {
                size_t length = 0;
                const unsigned char* bytes = viewBytes(source.bufferView, length);
                if (bytes != nullptr) {
                    image.encoded.assign(bytes, bytes + length);
                }
            } else {
                image.encoded = source.image;
            }
            if (image.encoded.empty()) {
                log("Model %s: picture %zu has no data in the file", name_.c_str(), i);
                continue;
            }
            imageOfSource[i] = static_cast<int>(out.images.size());
            out.images.push_back(std::move(image));
        }
        for (const tinygltf::Material& source : model_.materials) {
            ModelData::Material material;
            material.doubleSided = source.doubleSided;
            const std::vector<double>& factor = source.pbrMetallicRoughness.baseColorFactor;
            if (factor.size() == 4) {
                for (int c = 0; c < 4; ++c) {
                    const double v = factor[c];
                    material.baseColor[c] =
                        std::isfinite(v) ? std::clamp(static_cast<float>(v), 0.0f, 1.0f) : 1.0f;
                }
            }
            const int texture = source.pbrMetallicRoughness.baseColorTexture.index;
            if (texture >= 0 && static_cast<size_t>(texture) < model_.textures.size()) {
                const int sourceImage = model_.textures[texture].source;
                if (sourceImage >= 0 && static_cast<size_t>(sourceImage) < imageOfSource.size()) {
                    material.image = imageOfSource[sourceImage];
                }
            }
            out.materials.push_back(material);
        }
    }

    void animations(ModelData& out) {
        for (const tinygltf::Animation& source : model_.animations) {
            ModelData::Animation animation;
            animation.name = source.name;
            for (const tinygltf::AnimationChannel& channelSource : source.channels) {
                ModelData::Channel channel;
                if (readChannel(source, channelSource, out, channel)) {
                    animation.duration = std::max(animation.duration, channel.times.back());
                    animation.channels.push_back(std::move(channel));
                }
            }
            if (!animation.channels.empty()) {
                out.animations.push_back(std::move(animation));
            }
        }
    }

    bool readChannel(const tinygltf::Animation& animation, const tinygltf::AnimationChannel& source,
                     const ModelData& out, ModelData::Channel& channel) {
        if (source.target_node < 0 || static_cast<size_t>(source.target_node) >= out.nodes.size()) {
            log("Model %s: animation channel for a missing node skipped", name_.c_str());
            return false;
        }
        channel.node = source.target_node;
        int components = 3;
        if (source.target_path == "translation") {
            channel.path = ModelData::Channel::Path::TRANSLATION;
        } else if (source.target_path == "rotation") {
            channel.path = ModelData::Channel::Path::ROTATION;
            components = 4;
        } else if (source.target_path == "scale") {
            channel.path = ModelData::Channel::Path::SCALE;
        } else {
            log("Model %s: animation channel of '%s' skipped", name_.c_str(),
                source.target_path.c_str());
            return false;
        }
        if (source.sampler < 0 ||
            static_cast<size_t>(source.sampler) >= animation.samplers.size()) {
            log("Model %s: animation channel with a missing sampler skipped", name_.c_str());
            return false;
        }
        const tinygltf::AnimationSampler& sampler = animation.samplers[source.sampler];
        size_t valuesPerKey = 1;
        if (sampler.interpolation == "STEP") {
            channel.interpolation = ModelData::Channel::Interpolation::STEP;
        } else if (sampler.interpolation == "CUBICSPLINE") {
            channel.interpolation = ModelData::Channel::Interpolation::CUBICSPLINE;
            valuesPerKey = 3;
        } else {
            channel.interpolation = ModelData::Channel::Interpolation::LINEAR;
        }
        if (!readFloats(sampler.input, 1, channel.times, "animation times") ||
            !readFloats(sampler.output, components, channel.values, "animation values")) {
            return false;
        }
        if (channel.times.empty() ||
            channel.values.size() != channel.times.size() * components * valuesPerKey) {
            log("Model %s: animation channel with %zu keys and %zu values skipped", name_.c_str(),
                channel.times.size(), channel.values.size());
            return false;
        }
        for (size_t i = 0; i < channel.times.size(); ++i) {
            if (channel.times[i] < 0.0f || (i > 0 && channel.times[i] < channel.times[i - 1])) {
                log("Model %s: animation key times must increase; channel skipped", name_.c_str());
                return false;
            }
        }
        return true;
    }

    // The rest pose's box; false when no node draws a triangle.
    bool bounds(ModelData& out) const {
        std::vector<Mat4> world(out.nodes.size());
        bool any = false;
        Vec3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max());
        Vec3 hi(-lo.x, -lo.y, -lo.z);
        for (int index : out.order) {
            const ModelData::Node& node = out.nodes[index];
            const Mat4 local = Mat4::translation(node.translation) * node.rotation.toMat4() *
                               Mat4::scaling(node.scale);
            world[index] = node.parent >= 0 ? world[node.parent] * local : local;
            if (node.mesh < 0) {
                continue;
            }
            for (const ModelData::Primitive& primitive : out.meshes[node.mesh].primitives) {
                for (uint32_t v : primitive.indices) {
                    const Vec3 p = world[index].transformPoint({primitive.positions[v * 3],
                                                                primitive.positions[v * 3 + 1],
                                                                primitive.positions[v * 3 + 2]});
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
                    any = true;
                }
            }
        }
        if (any) {
            out.boundsMin = lo;
            out.boundsMax = hi;
        }
        return any;
    }

    const tinygltf::Model& model_;
    const std::string& name_;
};

} // namespace

std::shared_ptr<const ModelData> GltfLoader::load(const std::vector<uint8_t>& bytes,
                                                  const std::string& name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        log("Model %s: not a glTF binary file", name.c_str());
        return nullptr;
    }
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
        log("Model %s: file too large", name.c_str());
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({refuseExists, keepPath, refuseRead, refuseWrite, nullptr});
    loader.SetImageLoader(keepEncoded, nullptr);
    tinygltf::Model model;
    std::string error;
    std::string warning;
    if (!loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()), "")) {
        while (!error.empty() && error.back() == '\n') {
            error.pop_back();
        }
        log("Model %s: cannot be read: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    return Converter(model, name).run();
}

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
    if (model) {
        cache[path] = model;
    }
    return model;
}

} // namespace engine
