#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/Color4F.h"
#include "engine/render/textures/TextureParams.h"

namespace engine {

class Node;

/// The graphics backend: a thin, GL-shaped interface over textures, buffers, programs, state
/// and draws. The Renderer and the drawing nodes (and their custom render commands) talk to
/// the GPU only through it. Backends: engine/render/gl GLDevice (OpenGL ES 3.0) and
/// RecordingDevice (no GPU; records what was asked, for tests and headless runs).
///
/// Handles are non-zero; 0 is "none". A handle belongs to the context it was made in: after
/// contextLost() every handle is void and the owners make theirs again (the Renderer's
/// recreateContext does this for every DeviceResource).
///
/// Textures are RGBA, 8 bits a channel, straight alpha, first row = the picture's top, which
/// is texture coordinate v = 0. Framebuffer reads return rows bottom first, as GL does.
///
/// Main thread only.
class RenderDevice {
public:
    using Handle = uint32_t;

    enum class BufferTarget { ARRAY, ELEMENT_ARRAY };
    enum class BufferUsage { STATIC_DRAW, DYNAMIC_DRAW, STREAM_DRAW };
    enum class Primitive {
        POINTS,
        LINES,
        LINE_STRIP,
        LINE_LOOP,
        TRIANGLES,
        TRIANGLE_STRIP,
        TRIANGLE_FAN
    };
    enum class DataType { BYTE, UNSIGNED_BYTE, SHORT, UNSIGNED_SHORT, UNSIGNED_INT, FLOAT };
    enum class CullFace { BACK, FRONT };

    /// The standard vertex attribute locations; programs are linked with them.
    static constexpr int ATTRIB_POSITION = 0;
    static constexpr int ATTRIB_COLOR = 1;
    static constexpr int ATTRIB_TEX_COORD = 2;
    static constexpr int ATTRIB_NORMAL = 3;
    static constexpr int ATTRIB_BLEND_WEIGHT = 4;
    static constexpr int ATTRIB_BLEND_INDEX = 5;
    static constexpr int MAX_ATTRIBS = 8;
    /// enableVertexAttribs masks.
    static constexpr uint32_t ATTRIB_FLAG_POSITION = 1u << ATTRIB_POSITION;
    static constexpr uint32_t ATTRIB_FLAG_COLOR = 1u << ATTRIB_COLOR;
    static constexpr uint32_t ATTRIB_FLAG_TEX_COORD = 1u << ATTRIB_TEX_COORD;
    static constexpr uint32_t ATTRIB_FLAG_POS_COLOR_TEX =
        ATTRIB_FLAG_POSITION | ATTRIB_FLAG_COLOR | ATTRIB_FLAG_TEX_COORD;

    RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;
    virtual ~RenderDevice() = default;

    /// "recording", "OpenGL ES 3.x <renderer>", ...
    virtual std::string getDescription() const = 0;
    /// GL_MAX_TEXTURE_SIZE: the largest width or height a texture may have.
    virtual int getMaxTextureSize() const = 0;

    // --- Textures -------------------------------------------------------------------------------

    /// A texture of the size; `rgba` (width * height * 4 bytes) may be null for undefined
    /// content. Returns 0 on failure.
    virtual Handle createTexture(int width, int height, const uint8_t* rgba) = 0;
    /// Replaces a rectangle of the texture (x, y from the top-left).
    virtual void updateTexture(Handle texture, int x, int y, int width, int height,
                               const uint8_t* rgba) = 0;
    virtual void setTextureParameters(Handle texture, const TextureParams& params) = 0;
    virtual void generateMipmap(Handle texture) = 0;
    virtual void deleteTexture(Handle texture) = 0;
    virtual void bindTexture(int unit, Handle texture) = 0;

    // --- Buffers --------------------------------------------------------------------------------

    /// A buffer of `size` bytes, filled from `data` when it is not null. Returns 0 on failure.
    virtual Handle createBuffer(BufferTarget target, size_t size, const void* data,
                                BufferUsage usage) = 0;
    virtual void updateBuffer(Handle buffer, BufferTarget target, size_t offset, size_t size,
                              const void* data) = 0;
    virtual void deleteBuffer(Handle buffer) = 0;
    /// Binds the buffer to the target (0 unbinds).
    virtual void bindBuffer(BufferTarget target, Handle buffer) = 0;

    // --- Programs -------------------------------------------------------------------------------

    /// Compiles and links a program, binding a_position, a_color, a_texCoord, a_normal,
    /// a_blendWeight, a_blendIndex to the standard locations. Returns 0 and fills `errorLog`
    /// (when given) on failure.
    virtual Handle createProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                 std::string* errorLog) = 0;
    virtual void deleteProgram(Handle program) = 0;
    /// -1 when the program has no such active uniform.
    virtual int getUniformLocation(Handle program, const std::string& name) = 0;
    virtual void useProgram(Handle program) = 0;
    /// Uniforms of the program in use; location -1 is ignored.
    virtual void setUniformInt(int location, int value) = 0;
    /// `components` floats per element (1 to 4), `count` elements.
    virtual void setUniformFloats(int location, int components, const float* values,
                                  int count = 1) = 0;
    virtual void setUniformMat4(int location, const float* columnMajor) = 0;

    // --- Vertex input ---------------------------------------------------------------------------

    /// Enables exactly the attributes whose bits are set (1 << location).
    virtual void enableVertexAttribs(uint32_t mask) = 0;
    /// Like glVertexAttribPointer: an offset into the bound array buffer, or a client pointer
    /// when none is bound.
    virtual void vertexAttribPointer(int index, int size, DataType type, bool normalized,
                                     int stride, const void* pointerOrOffset) = 0;

    // --- State ----------------------------------------------------------------------------------

    virtual void setBlend(bool enabled, const BlendFunc& func) = 0;
    virtual void setDepthTest(bool test, bool write) = 0;
    virtual void setCullFace(bool enabled, CullFace face = CullFace::BACK) = 0;
    virtual void setViewport(int x, int y, int width, int height) = 0;
    /// Clipping to a rectangle of the target in pixels (origin at the bottom-left).
    virtual void setScissor(bool enabled, int x = 0, int y = 0, int width = 0, int height = 0) = 0;
    virtual void clear(bool color, const Color4F& clearColor, bool depth, bool stencil) = 0;

    // --- Draws ----------------------------------------------------------------------------------

    /// Draws with the bound state; counted in getDrawCallCount().
    void drawArrays(Primitive mode, int first, int count);
    /// Indices from the bound element buffer (an offset) or a client pointer.
    void drawElements(Primitive mode, int count, DataType indexType, const void* offsetOrPointer);
    size_t getDrawCallCount() const { return drawCalls_; }
    void resetDrawCallCount() { drawCalls_ = 0; }

    /// A frame starts (Renderer::renderScene); the recording device forgets the previous
    /// frame's draws here, GL waits for the frame before last.
    virtual void beginFrame() {}
    /// Waits until every draw asked for so far has been carried out (benchmarks time whole
    /// frames with it).
    virtual void finish() {}

    /// Who the next draws are for (the node of the command being run, the camera flag); kept
    /// by the recording device for tests, ignored by GL.
    virtual void setDrawOwner(const Node* owner, unsigned short cameraFlag) {
        (void)owner;
        (void)cameraFlag;
    }

    // --- Render targets -------------------------------------------------------------------------

    /// A framebuffer drawing into the texture, with a depth and stencil buffer of its size.
    virtual Handle createFramebuffer(Handle colorTexture, int width, int height) = 0;
    virtual void deleteFramebuffer(Handle framebuffer) = 0;
    /// 0 binds the default target (the window, or the offscreen surface).
    virtual void bindFramebuffer(Handle framebuffer) = 0;
    /// Reads RGBA pixels of the bound target, rows bottom first. False when it cannot.
    virtual bool readPixels(int x, int y, int width, int height, uint8_t* rgba) = 0;
    /// The size of the default target in pixels.
    virtual void getDefaultTargetSize(int& width, int& height) const = 0;

    // --- Context --------------------------------------------------------------------------------

    /// The context was lost and a new one is current: every handle is void, cached state is
    /// forgotten. Called by Renderer::recreateContext before resources are made again.
    virtual void contextLost() = 0;

protected:
    virtual void doDrawArrays(Primitive mode, int first, int count) = 0;
    virtual void doDrawElements(Primitive mode, int count, DataType indexType,
                                const void* offsetOrPointer) = 0;

private:
    size_t drawCalls_ = 0;
};

} // namespace engine
