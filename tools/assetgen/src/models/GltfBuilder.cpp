/*
 * Collects meshes, textures, nodes and animations in flat tables that refer to each other by
 * index, and writes them out as one binary file. Raw data goes through addView() into a single
 * byte buffer, and addAccessor() describes how a view is to be read. Each add method returns the
 * index that the next one takes, so a texture comes before its material, the material before its
 * mesh and the mesh before its node. glb() turns the tables into JSON and appends the buffer,
 * without changing the builder.
 */
#include "models/GltfBuilder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>

namespace assetgen {

namespace {

constexpr int ARRAY_BUFFER = 34962;
constexpr int ELEMENT_ARRAY_BUFFER = 34963;
constexpr int FLOAT_TYPE = 5126;
constexpr int USHORT_TYPE = 5123;

// Seven significant digits hide the tail that a float shows once widened to double: 0.35f is
// written as 0.35.
std::string num(double v) {
    std::ostringstream s;
    s.precision(7);
    s << v;
    return s.str();
}

// Writes the low byte first, as the format requires, whatever the host's byte order: 0x46546C67
// becomes 67 6C 54 46.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

} // namespace

int GltfBuilder::addView(const void* data, std::size_t bytes, int target) {
    // Pads before the data so that every view starts on a multiple of 4, which float accessors
    // need. After a view of 6 bytes at offset 0 the next one starts at 8, while the recorded
    // length of the first stays 6.
    while (bin_.size() % 4 != 0) {
        bin_.push_back(0);
    }
    const std::size_t offset = bin_.size();
    const auto* p = static_cast<const std::uint8_t*>(data);
    bin_.insert(bin_.end(), p, p + bytes);
    views_.push_back({offset, bytes, target});
    return static_cast<int>(views_.size() - 1);
}

int GltfBuilder::addAccessor(int view, int componentType, std::size_t count,
                             const std::string& type, const std::string& minMax) {
    accessors_.push_back({view, componentType, count, type, minMax});
    return static_cast<int>(accessors_.size() - 1);
}

int GltfBuilder::addTexture(const Image& image) {
    const std::vector<std::uint8_t> png = encodePng(image);
    // Target 0 marks a view that holds no vertex or index data; glb() then leaves the field out.
    images_.push_back(addView(png.data(), png.size(), 0));
    textures_.push_back(static_cast<int>(images_.size() - 1));
    return static_cast<int>(textures_.size() - 1);
}

int GltfBuilder::addMaterial(int texture, float metallic, float roughness) {
    // The texture index shares a float array with the two factors and is cast back in glb(); whole
    // numbers up to 2^24 survive this exactly.
    materials_.push_back({static_cast<float>(texture), metallic, roughness});
    return static_cast<int>(materials_.size() - 1);
}

int GltfBuilder::addMesh(const std::string& name, const MeshData& mesh, int material) {
    // Starting from reversed extremes lets the first vertex replace both ends. glTF requires these
    // bounds on the position accessor, so they are passed for that one only.
    std::array<float, 3> lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::max()};
    std::array<float, 3> hi{-lo[0], -lo[1], -lo[2]};
    for (const auto& p : mesh.positions) {
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    const std::string bounds = "\"min\":[" + num(lo[0]) + "," + num(lo[1]) + "," + num(lo[2]) +
                               "],\"max\":[" + num(hi[0]) + "," + num(hi[1]) + "," + num(hi[2]) +
                               "]";
    // The position count sizes the normal and uv views too, so all three arrays must have the same
    // length. The factors are bytes per element: 12 for three floats, 8 for two, and 2 for an
    // index.
    const std::size_t n = mesh.positions.size();
    Primitive p;
    p.name = name;
    p.position = addAccessor(addView(mesh.positions.data(), n * 12, ARRAY_BUFFER), FLOAT_TYPE, n,
                             "VEC3", bounds);
    p.normal =
        addAccessor(addView(mesh.normals.data(), n * 12, ARRAY_BUFFER), FLOAT_TYPE, n, "VEC3");
    p.uv = addAccessor(addView(mesh.uvs.data(), n * 8, ARRAY_BUFFER), FLOAT_TYPE, n, "VEC2");
    p.indices =
        addAccessor(addView(mesh.indices.data(), mesh.indices.size() * 2, ELEMENT_ARRAY_BUFFER),
                    USHORT_TYPE, mesh.indices.size(), "SCALAR");
    p.material = material;
    meshes_.push_back(p);
    return static_cast<int>(meshes_.size() - 1);
}

int GltfBuilder::addNode(const std::string& name, int mesh, std::array<float, 3> translation) {
    nodes_.push_back({name, mesh, translation, {}});
    return static_cast<int>(nodes_.size() - 1);
}

// `parent` must be an index that addNode() returned. The child is only stored here, so links can
// be made in any order before glb() is called.
void GltfBuilder::addChild(int parent, int child) {
    nodes_[static_cast<std::size_t>(parent)].children.push_back(child);
}

// `times` must not be empty and must ascend, because its first and last entries are written as the
// accessor's bounds. Each key time needs one rotation at the same position in the other list.
void GltfBuilder::addRotationAnimation(const std::string& name, int node,
                                       const std::vector<float>& times,
                                       const std::vector<std::array<float, 4>>& rotations) {
    const std::string bounds =
        "\"min\":[" + num(times.front()) + "],\"max\":[" + num(times.back()) + "]";
    const int input = addAccessor(addView(times.data(), times.size() * 4, 0), FLOAT_TYPE,
                                  times.size(), "SCALAR", bounds);
    const int output = addAccessor(addView(rotations.data(), rotations.size() * 16, 0), FLOAT_TYPE,
                                   rotations.size(), "VEC4");
    animations_.push_back({name, node, input, output});
}

std::vector<std::uint8_t> GltfBuilder::glb(const std::vector<int>& roots) const {
    std::ostringstream j;
    j << "{\"asset\":{\"version\":\"2.0\",\"generator\":\"tavelorn assetgen\"},\"scene\":0,";
    j << "\"scenes\":[{\"nodes\":[";
    for (std::size_t i = 0; i < roots.size(); ++i) {
        j << (i ? "," : "") << roots[i];
    }
    j << "]}],\"nodes\":[";
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        j << (i ? "," : "") << "{\"name\":\"" << n.name << "\"";
        if (n.mesh >= 0) {
            j << ",\"mesh\":" << n.mesh;
        }
        // A zero translation is the format's default and can be left out.
        if (n.translation != std::array<float, 3>{0, 0, 0}) {
            j << ",\"translation\":[" << num(n.translation[0]) << "," << num(n.translation[1])
              << "," << num(n.translation[2]) << "]";
        }
        if (!n.children.empty()) {
            j << ",\"children\":[";
            for (std::size_t c = 0; c < n.children.size(); ++c) {
                j << (c ? "," : "") << n.children[c];
            }
            j << "]";
        }
        j << "}";
    }
    j << "],\"meshes\":[";
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        const Primitive& p = meshes_[i];
        j << (i ? "," : "") << "{\"name\":\"" << p.name << "\",\"primitives\":[{\"attributes\":{"
          << "\"POSITION\":" << p.position << ",\"NORMAL\":" << p.normal
          << ",\"TEXCOORD_0\":" << p.uv << "},\"indices\":" << p.indices
          << ",\"material\":" << p.material << ",\"mode\":4}]}";
    }
    j << "],\"materials\":[";
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        const auto& m = materials_[i];
        j << (i ? "," : "")
          << "{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" << static_cast<int>(m[0])
          << "},\"metallicFactor\":" << num(m[1]) << ",\"roughnessFactor\":" << num(m[2]) << "}}";
    }
    j << "],\"textures\":[";
    for (std::size_t i = 0; i < textures_.size(); ++i) {
        j << (i ? "," : "") << "{\"sampler\":0,\"source\":" << textures_[i] << "}";
    }
    j << "],\"samplers\":[{\"magFilter\":9729,\"minFilter\":9987,\"wrapS\":33071,\"wrapT\":33071}]"
         ",";
    j << "\"images\":[";
    for (std::size_t i = 0; i < images_.size(); ++i) {
        j << (i ? "," : "") << "{\"bufferView\":" << images_[i] << ",\"mimeType\":\"image/png\"}";
    }
    j << "],";
    // glTF does not allow an empty animations array, so a model without any omits the key
    // altogether.
    if (!animations_.empty()) {
        j << "\"animations\":[";
        for (std::size_t i = 0; i < animations_.size(); ++i) {
            const Animation& a = animations_[i];
            j << (i ? "," : "") << "{\"name\":\"" << a.name << "\",\"channels\":[{\"sampler\":0,"
              << "\"target\":{\"node\":" << a.node << ",\"path\":\"rotation\"}}],\"samplers\":[{"
              << "\"input\":" << a.input << ",\"output\":" << a.output
              << ",\"interpolation\":\"LINEAR\"}]}";
        }
        j << "],";
    }
    j << "\"accessors\":[";
    for (std::size_t i = 0; i < accessors_.size(); ++i) {
        const Accessor& a = accessors_[i];
        j << (i ? "," : "") << "{\"bufferView\":" << a.view
          << ",\"componentType\":" << a.componentType << ",\"count\":" << a.count << ",\"type\":\""
          << a.type << "\"";
        if (!a.minMax.empty()) {
            j << "," << a.minMax;
        }
        j << "}";
    }
    j << "],\"bufferViews\":[";
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const View& v = views_[i];
        j << (i ? "," : "") << "{\"buffer\":0,\"byteOffset\":" << v.offset
          << ",\"byteLength\":" << v.length;
        if (v.target) {
            j << ",\"target\":" << v.target;
        }
        j << "}";
    }
    // Both chunks must end on a multiple of 4, the binary one filled with zeros and the JSON with
    // spaces. The padding goes on a copy, so glb() stays const, and before the buffer length is
    // written, so that the JSON and the chunk header agree.
    std::vector<std::uint8_t> bin = bin_;
    while (bin.size() % 4 != 0) {
        bin.push_back(0);
    }
    j << "],\"buffers\":[{\"byteLength\":" << bin.size() << "}]}";
    std::string json = j.str();
    while (json.size() % 4 != 0) {
        json += ' ';
    }
    std::vector<std::uint8_t> out;
    put32(out, 0x46546C67); // "glTF"
    put32(out, 2);
    // The total covers the 12-byte file header, an 8-byte header per chunk and both padded chunks:
    // 104 bytes of JSON and 64 of data give 12 + 8 + 104 + 8 + 64 = 196.
    put32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    put32(out, static_cast<std::uint32_t>(json.size()));
    put32(out, 0x4E4F534A); // "JSON"
    out.insert(out.end(), json.begin(), json.end());
    put32(out, static_cast<std::uint32_t>(bin.size()));
    put32(out, 0x004E4942); // "BIN\0"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

} // namespace assetgen
