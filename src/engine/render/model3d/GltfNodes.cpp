/*
 * Builds the model's node tree in two passes. The first copies every node, brings its transform to
 * translation, rotation and scale, and links parents with children, refusing links that would give
 * a node two parents. The second picks the roots and walks down from them to list parents before
 * children, so world transforms can be worked out in one sweep. The second pass relies on the
 * parent links being complete. After a failure the output may be partly filled.
 */
#include "engine/render/model3d/GltfNodes.h"

#include <cmath>
#include <vector>

#include "engine/base/log/Log.h"

namespace engine {
namespace {

// Far above the game's models; a file beyond it is refused rather than trusted.
constexpr size_t MAX_NODES = 4096;

} // namespace

bool GltfNodes::read(const tinygltf::Model& model, const std::string& name, ModelData& out) {
    if (model.nodes.size() > MAX_NODES) {
        log("Model %s: %zu nodes, more than the %zu allowed", name.c_str(), model.nodes.size(),
            MAX_NODES);
        return false;
    }
    // Sized before the loop because a node may list a child that comes later; the child's parent
    // is then set before its own turn, and the reference to the current node must stay valid.
    out.nodes.resize(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const tinygltf::Node& source = model.nodes[i];
        ModelData::Node& node = out.nodes[i];
        node.name = source.name;
        // A mesh index out of range makes the node a plain transform instead of failing the model.
        node.mesh = source.mesh >= 0 && static_cast<size_t>(source.mesh) < model.meshes.size()
                        ? source.mesh
                        : -1;
        readTransform(source, node);
        const Vec3& t = node.translation;
        const Vec3& s = node.scale;
        // The rotation needs no test: both ways of reading it end in normalized(), which replaces
        // a quaternion whose length is not finite.
        if (!std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(t.z) ||
            !std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) {
            log("Model %s: node %zu has a transform that is not finite", name.c_str(), i);
            return false;
        }
        for (int child : source.children) {
            // The range test must come before the lookup of the parent. A parent already set means
            // that another node, or this one earlier in its list, has claimed the child.
            if (child < 0 || static_cast<size_t>(child) >= model.nodes.size() ||
                static_cast<size_t>(child) == i || out.nodes[child].parent >= 0) {
                log("Model %s: node %zu has a bad child %d", name.c_str(), i, child);
                return false;
            }
            out.nodes[child].parent = static_cast<int>(i);
            node.children.push_back(child);
        }
    }
    return order(model, name, out);
}

// A full matrix takes precedence over separate parts. A part that is absent or of the wrong size
// keeps the node's default.
void GltfNodes::readTransform(const tinygltf::Node& source, ModelData::Node& node) {
    if (source.matrix.size() == 16) {
        Mat4 matrix;
        for (int k = 0; k < 16; ++k) {
            matrix.m[k] = static_cast<float>(source.matrix[k]);
        }
        node.translation = {matrix.m[12], matrix.m[13], matrix.m[14]};
        // The matrix is stored column by column, four floats each, with the translation in 12 to
        // 14. The length of an axis column is the scale along it: (0, 2, 0) gives 2.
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
            node.scale = {static_cast<float>(source.scale[0]), static_cast<float>(source.scale[1]),
                          static_cast<float>(source.scale[2])};
        }
    }
}

// Fills `roots` and `order` by a depth-first walk with its own stack, so a deep tree does not use
// up the call stack.
bool GltfNodes::order(const tinygltf::Model& model, const std::string& name, ModelData& out) {
    std::vector<int> roots;
    // The default scene decides what is reached, or the first one if that index is unusable; nodes
    // outside it stay in `nodes` but not in `order`. With no scenes, every node without a parent
    // is a root.
    if (!model.scenes.empty()) {
        const size_t scene =
            model.defaultScene >= 0 && static_cast<size_t>(model.defaultScene) < model.scenes.size()
                ? model.defaultScene
                : 0;
        roots = model.scenes[scene].nodes;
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
        // A root listed twice is already marked as seen by the walk from its first mention, and is
        // refused here.
        if (root < 0 || static_cast<size_t>(root) >= out.nodes.size() ||
            out.nodes[root].parent >= 0 || seen[root]) {
            log("Model %s: scene root %d is not a top node", name.c_str(), root);
            return false;
        }
        out.roots.push_back(root);
        stack.push_back(root);
        while (!stack.empty()) {
            const int node = stack.back();
            stack.pop_back();
            if (seen[node]) {
                log("Model %s: the node tree has a cycle", name.c_str());
                return false;
            }
            seen[node] = true;
            out.order.push_back(node);
            const std::vector<int>& children = out.nodes[node].children;
            // Pushed in reverse so that the first child is popped first: children 3 and 5 go on as
            // 5, 3, and all of 3's subtree is listed before 5.
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
    }
    return true;
}

} // namespace engine
