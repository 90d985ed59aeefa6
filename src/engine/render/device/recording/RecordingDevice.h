#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/device/RenderDevice.h"

namespace engine {

/// The GPU-free device: keeps every object it is asked to make and records every draw with
/// the state it was made in, so tests can check draw order, cameras, batching and resource
/// handling; headless runs and benchmarks draw through it at no GPU cost.
///
/// Faults it reports (logged, and counted in getMisuseCount): using, updating or deleting a
/// handle that does not exist (deleted, or made before the last contextLost).
/// readPixels gives the colour of the last clear of the bound target. The record holds the
/// draws since the current frame began (so a long headless run does not grow it), plus any made
/// outside a frame since.
class RecordingDevice : public RenderDevice {
public:
    struct DrawCall {
        Primitive mode = Primitive::TRIANGLES;
        bool indexed = false;
        int first = 0;
        int count = 0;
        Handle program = 0;
        Handle texture = 0; // bound on unit 0
        Handle framebuffer = 0;
        Handle ARRAY_BUFFER = 0; // the vertex buffer bound
        bool blend = false;
        BlendFunc blendFunc;
        bool depthTest = false;
        bool depthWrite = false;
        bool cullFace = false;
        bool scissor = false;
        int scissorBox[4] = {0, 0, 0, 0}; // x, y, width, height in pixels
        uint32_t attribs = 0;
        const Node* owner = nullptr;
        unsigned short cameraFlag = 0;
    };
    struct Clear {
        Handle framebuffer = 0;
        bool color = false;
        bool depth = false;
        bool stencil = false;
        size_t drawsBefore = 0; // draws recorded in the frame before it
    };

    explicit RecordingDevice(int defaultWidth = 1280, int defaultHeight = 720);

    std::string getDescription() const override { return "recording"; }
    int getMaxTextureSize() const override { return maxTextureSize_; }
    /// For tests of choices made by the maximum (default 4096).
    void setMaxTextureSize(int size) { maxTextureSize_ = size; }
    void setDefaultTargetSize(int width, int height);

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

    void beginFrame() override {
        drawCalls_.clear();
        clears_.clear();
    }
    void setDrawOwner(const Node* owner, unsigned short cameraFlag) override;

    Handle createFramebuffer(Handle colorTexture, int width, int height) override;
    void deleteFramebuffer(Handle framebuffer) override;
    void bindFramebuffer(Handle framebuffer) override;
    bool readPixels(int x, int y, int width, int height, uint8_t* rgba) override;
    void getDefaultTargetSize(int& width, int& height) const override;

    void contextLost() override;

    // --- What was recorded ----------------------------------------------------------------------

    const std::vector<DrawCall>& getDrawCalls() const { return drawCalls_; }
    /// Forgets the draws and clears recorded so far.
    void clearDrawCalls() {
        drawCalls_.clear();
        clears_.clear();
    }
    /// The clears since the frame began, like the draws.
    const std::vector<Clear>& getClears() const { return clears_; }
    /// Whether recording of draws is on (default); a benchmark may turn it off.
    void setRecordDraws(bool record) { recordDraws_ = record; }

    size_t getLiveTextureCount() const { return textures_.size(); }
    size_t getLiveBufferCount() const { return buffers_.size(); }
    size_t getLiveProgramCount() const { return programs_.size(); }
    size_t getMisuseCount() const { return misuses_; }
    bool isTexture(Handle texture) const { return textures_.count(texture) != 0; }
    bool isProgram(Handle program) const { return programs_.count(program) != 0; }
    /// Parameters and mipmaps of a live texture (default values for an unknown one).
    TextureParams getTextureParameters(Handle texture) const;
    bool hasMipmaps(Handle texture) const;
    int getTextureWidth(Handle texture) const;
    /// The value last set for a uniform of a program, by name (empty when never set).
    std::vector<float> getUniformValue(Handle program, const std::string& name) const;
    /// The program's vertex source (empty for an unknown one).
    std::string getVertexSource(Handle program) const;
    int getContextGeneration() const { return generation_; }

protected:
    void doDrawArrays(Primitive mode, int first, int count) override;
    void doDrawElements(Primitive mode, int count, DataType indexType,
                        const void* offsetOrPointer) override;

private:
    struct TextureRecord {
        int width = 0;
        int height = 0;
        TextureParams params;
        bool mipmaps = false;
    };
    struct ProgramRecord {
        std::string vertexSource;
        std::map<std::string, int> locations;
        std::map<int, std::vector<float>> values;
    };

    bool check(bool known, const char* what, Handle handle);
    void record(Primitive mode, bool indexed, int first, int count);

    int maxTextureSize_ = 4096;
    int defaultWidth_;
    int defaultHeight_;
    Handle nextHandle_ = 1;
    int generation_ = 0;
    std::map<Handle, TextureRecord> textures_;
    std::map<Handle, size_t> buffers_;
    std::map<Handle, ProgramRecord> programs_;
    std::map<Handle, Handle> framebuffers_;
    std::map<Handle, Color4F> lastClear_;

    Handle boundTexture_ = 0;
    Handle boundProgram_ = 0;
    Handle boundFramebuffer_ = 0;
    Handle boundArrayBuffer_ = 0;
    bool blend_ = false;
    BlendFunc blendFunc_;
    bool depthTest_ = false;
    bool depthWrite_ = false;
    bool cullFace_ = false;
    bool scissor_ = false;
    int scissorBox_[4] = {0, 0, 0, 0};
    uint32_t attribs_ = 0;
    const Node* owner_ = nullptr;
    unsigned short cameraFlag_ = 0;
    bool recordDraws_ = true;
    size_t misuses_ = 0;
    std::vector<DrawCall> drawCalls_;
    std::vector<Clear> clears_;
};

} // namespace engine
