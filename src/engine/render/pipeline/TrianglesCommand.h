#pragma once

#include <cstdint>

#include "engine/render/device/RenderDevice.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/RenderCommand.h"
#include "engine/render/pipeline/Vertex.h"

namespace engine {

class GLProgramState;

/// Textured, coloured triangles that the renderer batches: consecutive commands with the same
/// material (texture, program state, blend function) are transformed to world space on the CPU
/// and drawn with one draw call. Sprites and colour layers use it; so may particles and text.
///
/// The vertex and index arrays are the caller's and must stay valid until the pass is over.
/// Indices refer to the command's own vertices.
class TrianglesCommand : public RenderCommand {
public:
    struct Triangles {
        const Vertex* vertices = nullptr;
        const uint16_t* indices = nullptr;
        int vertexCount = 0;
        int indexCount = 0;
    };

    TrianglesCommand() : RenderCommand(Type::TRIANGLES) {}

    void init(float globalZOrder, RenderDevice::Handle texture, GLProgramState* programState,
              const BlendFunc& blend, const Triangles& triangles, const Mat4& modelView,
              uint32_t flags);

    RenderDevice::Handle getTextureName() const { return texture_; }
    GLProgramState* getGLProgramState() const { return programState_; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    const Triangles& getTriangles() const { return triangles_; }
    /// Equal ids batch together.
    uint64_t getMaterialID() const { return materialID_; }

    /// Indices of one sprite quad (VertexQuad corner order).
    static const uint16_t QUAD_INDICES[6];

private:
    RenderDevice::Handle texture_ = 0;
    GLProgramState* programState_ = nullptr;
    BlendFunc blend_;
    Triangles triangles_;
    uint64_t materialID_ = 0;
};

} // namespace engine
