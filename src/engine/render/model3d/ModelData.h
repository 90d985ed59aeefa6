#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math/Mat4.h"
#include "engine/base/math/Vec3.h"
#include "engine/render/model3d/Quaternion.h"

namespace engine {

/// A 3-D model as plain data: meshes, materials with their pictures, the node tree and node
/// animations. Filled by GltfLoader; drawn by Sprite3D.
struct ModelData {
    /// One triangle list: three floats per position and normal, two per texture coordinate,
    /// four per colour (red, green, blue, alpha in 0..1), all arrays of the same vertex count
    /// (every one but the positions may be empty).
    ///
    /// Skinned: four joints (indices into the joints of the node's skin) and four weights
    /// (summing to 1) per vertex; both empty for a rigid primitive.
    struct Primitive {
        std::vector<float> positions;
        std::vector<float> normals;
        std::vector<float> texCoords;
        std::vector<float> colors;
        std::vector<uint16_t> joints;
        std::vector<float> weights;
        std::vector<uint32_t> indices;
        int material = -1;
        size_t vertexCount() const { return positions.size() / 3; }
    };

    struct Mesh {
        std::string name;
        std::vector<Primitive> primitives;
    };

    struct Material {
        /// Index into images, or -1.
        int image = -1;
        float baseColor[4] = {1, 1, 1, 1};
        bool doubleSided = false;
    };

    /// A picture as stored in the file (PNG or JPEG bytes).
    struct Image {
        std::vector<uint8_t> encoded;
        std::string mimeType;
    };

    /// The joints that bend a skinned mesh: nodes, and for each the matrix taking the mesh from
    /// model space into the joint's space as it was bound.
    struct Skin {
        std::vector<int> joints;
        std::vector<Mat4> inverseBind;
    };

    struct Node {
        std::string name;
        int mesh = -1;
        /// Index into skins when the mesh is skinned, or -1. The node's own transform then does
        /// not move the mesh: its joints do.
        int skin = -1;
        int parent = -1;
        std::vector<int> children;
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale{1.0f, 1.0f, 1.0f};
    };

    /// Key frames of one property of one node.
    struct Channel {
        enum class Path { TRANSLATION, ROTATION, SCALE };
        enum class Interpolation { LINEAR, STEP, CUBICSPLINE };
        int node = 0;
        Path path = Path::TRANSLATION;
        Interpolation interpolation = Interpolation::LINEAR;
        /// Increasing key times in seconds.
        std::vector<float> times;
        /// 3 (translation, scale) or 4 (rotation) floats per key; CUBICSPLINE stores in-tangent,
        /// value, out-tangent per key.
        std::vector<float> values;
    };

    struct Animation {
        std::string name;
        /// The last key time of any channel.
        float duration = 0.0f;
        std::vector<Channel> channels;
    };

    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    std::vector<Image> images;
    std::vector<Skin> skins;
    std::vector<Node> nodes;
    std::vector<int> roots;
    /// Every node under the roots, parents before their children (each node has at most one
    /// parent and the tree has no cycle).
    std::vector<int> order;
    std::vector<Animation> animations;
    /// The box around every mesh in the rest pose, in model units.
    Vec3 boundsMin;
    Vec3 boundsMax;
};

} // namespace engine
