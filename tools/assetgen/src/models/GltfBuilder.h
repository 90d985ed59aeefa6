#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Image.h"

namespace assetgen {

/// Triangle list with per-vertex position, normal and texture coordinate.
struct MeshData {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::uint16_t> indices;
};

/// Builds a glTF 2.0 binary file: meshes with one textured material each, a node tree and
/// rotation animations. Everything lives in the one binary chunk (textures as PNG).
class GltfBuilder {
public:
    int addTexture(const Image& image);
    int addMaterial(int texture, float metallic, float roughness);
    int addMesh(const std::string& name, const MeshData& mesh, int material);
    /// A node with an optional mesh (-1 for none) and translation; children are added later.
    int addNode(const std::string& name, int mesh, std::array<float, 3> translation);
    void addChild(int parent, int child);
    /// A linear rotation channel for a node: key times (seconds) and quaternions (x, y, z, w).
    void addRotationAnimation(const std::string& name, int node, const std::vector<float>& times,
                              const std::vector<std::array<float, 4>>& rotations);
    /// The file bytes; `roots` are the scene's top nodes.
    std::vector<std::uint8_t> glb(const std::vector<int>& roots) const;

private:
    struct View {
        std::size_t offset, length;
        int target; // 0 for none
    };
    struct Accessor {
        int view;
        int componentType;
        std::size_t count;
        std::string type;
        std::string minMax; // JSON fragment or empty
    };
    struct Node {
        std::string name;
        int mesh;
        std::array<float, 3> translation;
        std::vector<int> children;
    };
    struct Primitive {
        std::string name;
        int position, normal, uv, indices, material;
    };
    struct Animation {
        std::string name;
        int node, input, output;
    };

    int addView(const void* data, std::size_t bytes, int target);
    int addAccessor(int view, int componentType, std::size_t count, const std::string& type,
                    const std::string& minMax = "");

    std::vector<std::uint8_t> bin_;
    std::vector<View> views_;
    std::vector<Accessor> accessors_;
    std::vector<int> images_;                     // view index per image
    std::vector<int> textures_;                   // image index per texture
    std::vector<std::array<float, 3>> materials_; // texture, metallic, roughness
    std::vector<Primitive> meshes_;
    std::vector<Node> nodes_;
    std::vector<Animation> animations_;
};

} // namespace assetgen
