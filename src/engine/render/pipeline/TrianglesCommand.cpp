/*
 * Fills a batchable triangles command: init stores the material and the caller's array pointers
 * without copying any vertices, and folds the material into one id.
 */
#include "engine/render/pipeline/TrianglesCommand.h"

namespace engine {

const uint16_t TrianglesCommand::QUAD_INDICES[6] = {0, 1, 2, 2, 1, 3};

void TrianglesCommand::init(float globalZOrder, RenderDevice::Handle texture,
                            GLProgramState* programState, const BlendFunc& blend,
                            const Triangles& triangles, const Mat4& modelView, uint32_t flags) {
    (void)flags;
    initBase(globalZOrder, modelView);
    texture_ = texture;
    programState_ = programState;
    blend_ = blend;
    triangles_ = triangles;
    // For callers that compare materials; the renderer compares the fields themselves.
    uint64_t id = texture;
    id = id * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(programState);
    // Multiplying before each XOR makes the order of the parts matter; src 1 with dst 2 packs to
    // 0x100000002.
    id = id * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(blend.src) << 32 | blend.dst);
    materialID_ = id;
}

} // namespace engine
