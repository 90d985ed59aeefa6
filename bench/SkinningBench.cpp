// Posing a model of 2 400 vertices, as an animation does every frame: rigid (every vertex moved
// by its node) against skinned on the CPU (every vertex held by two of 24 joints in a chain).
// The difference is what bending a mesh of that size costs per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/render/model3d/Animation3D.h"
#include "engine/render/model3d/ModelData.h"
#include "engine/render/model3d/Sprite3D.h"

namespace {

constexpr int JOINTS = 24;
constexpr int RINGS = 100;
constexpr int RING_VERTICES = 24;

// A tube along y, a ring of vertices a unit up per joint; joints in a chain under node 0,
// which draws the mesh.
std::shared_ptr<const engine::ModelData> tube(bool skinned) {
    auto model = std::make_shared<engine::ModelData>();
    engine::ModelData::Primitive p;
    for (int ring = 0; ring < RINGS; ++ring) {
        const float y = static_cast<float>(ring) * JOINTS / RINGS;
        const int joint = std::min(static_cast<int>(y), JOINTS - 2);
        const float blend = y - static_cast<float>(joint);
        for (int v = 0; v < RING_VERTICES; ++v) {
            const float a = 6.2831853f * v / RING_VERTICES;
            p.positions.insert(p.positions.end(), {std::cos(a), y, std::sin(a)});
            p.normals.insert(p.normals.end(), {std::cos(a), 0.0f, std::sin(a)});
            p.joints.insert(p.joints.end(),
                            {static_cast<uint16_t>(joint), static_cast<uint16_t>(joint + 1), 0, 0});
            p.weights.insert(p.weights.end(), {1.0f - blend, blend, 0.0f, 0.0f});
        }
    }
    for (int ring = 0; ring + 1 < RINGS; ++ring) {
        for (int v = 0; v < RING_VERTICES; ++v) {
            const uint32_t a = ring * RING_VERTICES + v;
            const uint32_t b = ring * RING_VERTICES + (v + 1) % RING_VERTICES;
            p.indices.insert(p.indices.end(),
                             {a, b, a + RING_VERTICES, b, b + RING_VERTICES, a + RING_VERTICES});
        }
    }
    model->meshes.push_back({"tube", {p}});
    engine::ModelData::Skin skin;
    model->nodes.resize(JOINTS + 1);
    model->nodes[0].mesh = 0;
    model->nodes[0].skin = skinned ? 0 : -1;
    model->roots = {0};
    model->order = {0};
    for (int j = 0; j < JOINTS; ++j) {
        const int node = j + 1;
        const int parent = j == 0 ? 0 : node - 1;
        model->nodes[node].parent = parent;
        model->nodes[parent].children.push_back(node);
        model->nodes[node].translation = {0.0f, j == 0 ? 0.0f : 1.0f, 0.0f};
        model->order.push_back(node);
        skin.joints.push_back(node);
        skin.inverseBind.push_back(engine::Mat4::translation({0.0f, -static_cast<float>(j), 0.0f}));
    }
    model->skins.push_back(skin);
    model->boundsMax = {1.0f, static_cast<float>(JOINTS), 1.0f};
    return model;
}

void posing(benchmark::State& state, bool skinned) {
    const engine::RefPtr<engine::Sprite3D> sprite(engine::Sprite3D::createWithModel(tube(skinned)));
    std::vector<engine::NodePose> pose = engine::Animation3D::restPose(*sprite->getModel());
    float angle = 0.0f;
    for (auto _ : state) {
        // Every joint bends the chain a little about z, by an angle that sways with time.
        angle += 0.01f;
        const float half = 0.025f * std::sin(angle);
        for (size_t node = 1; node < pose.size(); ++node) {
            pose[node].rotation = {0.0f, 0.0f, std::sin(half), std::cos(half)};
        }
        sprite->setPose(pose);
        benchmark::DoNotOptimize(sprite->getPartVertices(0).data());
    }
    state.counters["vertices"] = static_cast<double>(RINGS * RING_VERTICES);
}

void BM_PoseRigidModel(benchmark::State& state) {
    posing(state, false);
}
BENCHMARK(BM_PoseRigidModel)->Unit(benchmark::kMicrosecond);

void BM_PoseSkinnedModel(benchmark::State& state) {
    posing(state, true);
}
BENCHMARK(BM_PoseSkinnedModel)->Unit(benchmark::kMicrosecond);

} // namespace
