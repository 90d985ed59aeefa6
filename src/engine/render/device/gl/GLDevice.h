#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/render/device/RenderDevice.h"

namespace engine {

/// The OpenGL ES 3.0 device. It needs a current GLES 3 context on the calling (main) thread
/// for its whole life; handles are GL names.
///
/// The default target is the context's framebuffer 0 (a window), or the framebuffer given to
/// setDefaultTarget (an offscreen surface, EglOffscreenContext).
///
/// At most MAX_FRAMES_IN_FLIGHT frames are queued: each frame's start waits for the end of the
/// one before last. Without a window nothing else ever waits, and Mesa's software renderer
/// then queues frames, and their memory, without bound.
class GLDevice : public RenderDevice {
public:
    static constexpr size_t MAX_FRAMES_IN_FLIGHT = 2;

    /// Reads the limits of the current context.
    GLDevice(int defaultWidth, int defaultHeight);
    ~GLDevice() override;

    /// The framebuffer that bindFramebuffer(0) binds, and its size in pixels.
    void setDefaultTarget(unsigned framebuffer, int width, int height);

    std::string getDescription() const override { return description_; }
    int getMaxTextureSize() const override { return maxTextureSize_; }

    Handle createTexture(int width, int height, const uint8_t* rgba) override;
    void updateTexture(Handle texture, int x, int y, int width, int height,
                       const uint8_t* rgba) override;
    void setTextureParameters(Handle texture, const TextureParams& params) override;
    void generateMipmap(Handle texture) override;
    void deleteTexture(Handle texture) override;
    void bindTexture(int unit, Handle texture) override;

    Handle createBuffer(BufferTarget target, size_t size, const void* data,
                        BufferUsage usage) override;
    void updateBuffer(Handle buffer, BufferTarget target, size_t offset, size_t size,
                      const void* data) override;
    void deleteBuffer(Handle buffer) override;
    void bindBuffer(BufferTarget target, Handle buffer) override;

    Handle createProgram(const std::string& vertexSource, const std::string& fragmentSource,
                         std::string* errorLog) override;
    void deleteProgram(Handle program) override;
    int getUniformLocation(Handle program, const std::string& name) override;
    void useProgram(Handle program) override;
    void setUniformInt(int location, int value) override;
    void setUniformFloats(int location, int components, const float* values, int count) override;
    void setUniformMat4(int location, const float* columnMajor) override;

    void enableVertexAttribs(uint32_t mask) override;
    void vertexAttribPointer(int index, int size, DataType type, bool normalized, int stride,
                             const void* pointerOrOffset) override;

    void setBlend(bool enabled, const BlendFunc& func) override;
    void setDepthTest(bool test, bool write) override;
    void setCullFace(bool enabled, CullFace face) override;
    void setViewport(int x, int y, int width, int height) override;
    void setScissor(bool enabled, int x, int y, int width, int height) override;
    void clear(bool color, const Color4F& clearColor, bool depth, bool stencil) override;

    Handle createFramebuffer(Handle colorTexture, int width, int height) override;
    void deleteFramebuffer(Handle framebuffer) override;
    void bindFramebuffer(Handle framebuffer) override;
    bool readPixels(int x, int y, int width, int height, uint8_t* rgba) override;
    void getDefaultTargetSize(int& width, int& height) const override;

    void beginFrame() override;
    void finish() override;
    void contextLost() override;

protected:
    void doDrawArrays(Primitive mode, int first, int count) override;
    void doDrawElements(Primitive mode, int count, DataType indexType,
                        const void* offsetOrPointer) override;

private:
    void forgetState();

    std::string description_;
    int maxTextureSize_ = 0;
    unsigned defaultFramebuffer_ = 0;
    int defaultWidth_;
    int defaultHeight_;
    std::map<Handle, unsigned> depthBuffers_; // framebuffer -> its depth-stencil renderbuffer
    // Fences set where frames ended, oldest first (GLsync).
    std::deque<void*> frameEnds_;

    // Cached state, so repeated calls cost nothing; forgotten with the context.
    Handle program_ = ~0u;
    uint32_t attribs_ = 0;
    bool blend_ = false;
    bool blendKnown_ = false;
    BlendFunc blendFunc_;
    bool depthTest_ = false;
    bool depthWrite_ = false;
    bool depthKnown_ = false;
};

} // namespace engine
