/*
 * Carries out the engine's device calls on the current OpenGL ES 3 context, translating its enums
 * to GL's. The program, enabled attributes, blending and depth state are shadowed in members so
 * that repeated settings cost no GL call, which holds only while changes to them go through this
 * class. Texture work is done on unit 0, which is left as the active unit. Handles are plain GL
 * names, and framebuffer 0 is redirected to the default target. beginFrame keeps the CPU from
 * running too far ahead of the GPU, and contextLost discards what belonged to the old context.
 */
#include "engine/render/device/gl/GLDevice.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/base/log/Log.h"

namespace engine {
namespace {

GLenum targetOf(RenderDevice::BufferTarget target) {
    return target == RenderDevice::BufferTarget::ARRAY ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
}

GLenum usageOf(RenderDevice::BufferUsage usage) {
    switch (usage) {
    case RenderDevice::BufferUsage::STATIC_DRAW:
        return GL_STATIC_DRAW;
    case RenderDevice::BufferUsage::DYNAMIC_DRAW:
        return GL_DYNAMIC_DRAW;
    case RenderDevice::BufferUsage::STREAM_DRAW:
        return GL_STREAM_DRAW;
    }
    // Reached only by a value outside the enum; the other mappings below end in a fallback in the
    // same way.
    return GL_STATIC_DRAW;
}

GLenum modeOf(RenderDevice::Primitive mode) {
    switch (mode) {
    case RenderDevice::Primitive::POINTS:
        return GL_POINTS;
    case RenderDevice::Primitive::LINES:
        return GL_LINES;
    case RenderDevice::Primitive::LINE_STRIP:
        return GL_LINE_STRIP;
    case RenderDevice::Primitive::LINE_LOOP:
        return GL_LINE_LOOP;
    case RenderDevice::Primitive::TRIANGLES:
        return GL_TRIANGLES;
    case RenderDevice::Primitive::TRIANGLE_STRIP:
        return GL_TRIANGLE_STRIP;
    case RenderDevice::Primitive::TRIANGLE_FAN:
        return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// Serves vertex attributes and indices alike, but GL takes only the unsigned types for indices.
GLenum typeOf(RenderDevice::DataType type) {
    switch (type) {
    case RenderDevice::DataType::BYTE:
        return GL_BYTE;
    case RenderDevice::DataType::UNSIGNED_BYTE:
        return GL_UNSIGNED_BYTE;
    case RenderDevice::DataType::SHORT:
        return GL_SHORT;
    case RenderDevice::DataType::UNSIGNED_SHORT:
        return GL_UNSIGNED_SHORT;
    case RenderDevice::DataType::UNSIGNED_INT:
        return GL_UNSIGNED_INT;
    case RenderDevice::DataType::FLOAT:
        return GL_FLOAT;
    }
    return GL_FLOAT;
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and is 0 when there is no log. At least
    // one zeroed byte is kept, so the text is terminated either way.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns a shader the caller must delete, or 0 after freeing the failed one. The log is prefixed
// with the stage, so createProgram's caller can tell which source was at fault.
GLuint compile(GLenum stage, const std::string& source, std::string* errorLog) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (errorLog != nullptr) {
            *errorLog = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") +
                        shaderLog(shader);
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A frame that has not been drawn by then is not waited for any longer (a hung driver).
constexpr GLuint64 frame_wait_limit_ns = 5'000'000'000;

// glGetString returns null on an error, and building a std::string from null is undefined, hence
// the placeholder.
const char* glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "?";
}

} // namespace

GLDevice::GLDevice(int defaultWidth, int defaultHeight)
    : defaultWidth_(defaultWidth), defaultHeight_(defaultHeight) {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    maxTextureSize_ = size;
    description_ = std::string(glString(GL_VERSION)) + " (" + glString(GL_RENDERER) + ")";
    // Rows of pixels are tightly packed in both directions. This setting belongs to the context,
    // so contextLost makes it again.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

// Fences still queued are GL objects, so the context must be current here.
GLDevice::~GLDevice() {
    for (void* fence : frameEnds_) {
        glDeleteSync(static_cast<GLsync>(fence));
    }
}

// Only records the target; it takes effect at the next bindFramebuffer(0).
void GLDevice::setDefaultTarget(unsigned framebuffer, int width, int height) {
    defaultFramebuffer_ = framebuffer;
    defaultWidth_ = width;
    defaultHeight_ = height;
}

void GLDevice::forgetState() {
    // No program is expected to have this name, so the next useProgram reaches GL, even for 0.
    // Clearing the two known flags likewise makes the next setBlend and setDepthTest send their
    // state in full.
    program_ = ~0u;
    // Matches a new context, in which no attribute array is enabled.
    attribs_ = 0;
    blendKnown_ = false;
    depthKnown_ = false;
}

// --- Textures ------------------------------------------------------------------------------------

RenderDevice::Handle GLDevice::createTexture(int width, int height, const uint8_t* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) {
        return 0;
    }
    // The upload goes through unit 0 and leaves the new texture bound there, so a caller must bind
    // its own texture again before drawing. updateTexture, setTextureParameters and generateMipmap
    // do the same.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // A size over the limit or a lack of memory shows up as a GL error; the name is then given
    // back and the caller sees 0.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

void GLDevice::updateTexture(Handle texture, int x, int y, int width, int height,
                             const uint8_t* rgba) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLDevice::setTextureParameters(Handle texture, const TextureParams& params) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The values are handed over unchanged, so they must be GL's own, such as those in GLEnums.h.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
}

void GLDevice::generateMipmap(Handle texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGenerateMipmap(GL_TEXTURE_2D);
}

void GLDevice::deleteTexture(Handle texture) {
    GLuint name = texture;
    glDeleteTextures(1, &name);
}

void GLDevice::bindTexture(int unit, Handle texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    // The other texture methods and later binds count on unit 0 being active.
    if (unit != 0) {
        glActiveTexture(GL_TEXTURE0);
    }
}

// --- Buffers -------------------------------------------------------------------------------------

RenderDevice::Handle GLDevice::createBuffer(BufferTarget target, size_t size, const void* data,
                                            BufferUsage usage) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(targetOf(target), buffer);
    glBufferData(targetOf(target), static_cast<GLsizeiptr>(size), data, usageOf(usage));
    // Left bound, an array buffer would make the next vertexAttribPointer read a client pointer as
    // an offset into it. Whatever was bound to this target before is unbound too.
    glBindBuffer(targetOf(target), 0);
    return buffer;
}

void GLDevice::updateBuffer(Handle buffer, BufferTarget target, size_t offset, size_t size,
                            const void* data) {
    // Unlike createBuffer, this leaves the buffer bound to the target.
    glBindBuffer(targetOf(target), buffer);
    glBufferSubData(targetOf(target), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                    data);
}

void GLDevice::deleteBuffer(Handle buffer) {
    GLuint name = buffer;
    glDeleteBuffers(1, &name);
}

void GLDevice::bindBuffer(BufferTarget target, Handle buffer) {
    glBindBuffer(targetOf(target), buffer);
}

// --- Programs ------------------------------------------------------------------------------------

RenderDevice::Handle GLDevice::createProgram(const std::string& vertexSource,
                                             const std::string& fragmentSource,
                                             std::string* errorLog) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, errorLog);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, errorLog);
    if (fragment == 0) {
        // The vertex shader compiled but has no program to belong to yet, so it must be freed
        // here.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations take effect at linking, so they must be bound before it. Binding a name the shader
    // does not use is no error, which lets one list serve all programs.
    glBindAttribLocation(program, ATTRIB_POSITION, "a_position");
    glBindAttribLocation(program, ATTRIB_COLOR, "a_color");
    glBindAttribLocation(program, ATTRIB_TEX_COORD, "a_texCoord");
    glBindAttribLocation(program, ATTRIB_NORMAL, "a_normal");
    glBindAttribLocation(program, ATTRIB_BLEND_WEIGHT, "a_blendWeight");
    glBindAttribLocation(program, ATTRIB_BLEND_INDEX, "a_blendIndex");
    glLinkProgram(program);
    // GL only marks attached shaders for deletion; they go away with the program, so nothing else
    // has to keep track of them.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (errorLog != nullptr) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
            glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
            *errorLog = std::string("link: ") + text.data();
        }
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void GLDevice::deleteProgram(Handle program) {
    // GL may give the same name to a later program. If it were still remembered here, useProgram
    // would take the new one as already in use and skip the call.
    if (program_ == program) {
        program_ = ~0u;
    }
    glDeleteProgram(program);
}

int GLDevice::getUniformLocation(Handle program, const std::string& name) {
    return glGetUniformLocation(program, name.c_str());
}

void GLDevice::useProgram(Handle program) {
    if (program_ != program) {
        glUseProgram(program);
        program_ = program;
    }
}

void GLDevice::setUniformInt(int location, int value) {
    if (location >= 0) {
        glUniform1i(location, value);
    }
}

void GLDevice::setUniformFloats(int location, int components, const float* values, int count) {
    if (location < 0) {
        return;
    }
    // The count is in elements, not floats: 4 components with a count of 2 read 8 floats from
    // values. A component number outside 1 to 4 sets nothing.
    switch (components) {
    case 1:
        glUniform1fv(location, count, values);
        break;
    case 2:
        glUniform2fv(location, count, values);
        break;
    case 3:
        glUniform3fv(location, count, values);
        break;
    case 4:
        glUniform4fv(location, count, values);
        break;
    default:
        break;
    }
}

void GLDevice::setUniformMat4(int location, const float* columnMajor) {
    if (location >= 0) {
        // No transposing: the 16 floats must already be in column order.
        glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor);
    }
}

// --- Vertex input and state ----------------------------------------------------------------------

void GLDevice::enableVertexAttribs(uint32_t mask) {
    // Touches only the arrays whose bit changed. Going from position, colour and texture
    // coordinate (mask 7) to position and colour (mask 3), only bit 2 differs, so location 2 is
    // disabled and the others are left alone.
    for (int i = 0; i < MAX_ATTRIBS; ++i) {
        const uint32_t bit = 1u << i;
        if ((mask & bit) != (attribs_ & bit)) {
            if (mask & bit) {
                glEnableVertexAttribArray(static_cast<GLuint>(i));
            } else {
                glDisableVertexAttribArray(static_cast<GLuint>(i));
            }
        }
    }
    attribs_ = mask;
}

void GLDevice::vertexAttribPointer(int index, int size, DataType type, bool normalized, int stride,
                                   const void* pointerOrOffset) {
    // GL remembers the array buffer bound at this moment, so the buffer must be bound first. With
    // normalized set, an unsigned byte of 255 reaches the shader as 1.0, otherwise as 255.0.
    glVertexAttribPointer(static_cast<GLuint>(index), size, typeOf(type),
                          normalized ? GL_TRUE : GL_FALSE, stride, pointerOrOffset);
}

void GLDevice::setBlend(bool enabled, const BlendFunc& func) {
    // While blending stays off the function does not matter, so a different one is no reason to
    // call GL. Switching on always gets past this test and sends the function again.
    if (blendKnown_ && blend_ == enabled && (!enabled || blendFunc_ == func)) {
        return;
    }
    if (enabled) {
        glEnable(GL_BLEND);
        // Straight-alpha colour blending would square the alpha written into the target
        // (a * a + d * (1 - a)); alpha is composed as "over" instead, so render textures keep
        // the coverage of what was drawn into them.
        if (func.src == gl::SRC_ALPHA) {
            // Drawing alpha 0.5 onto a transparent target with ONE_MINUS_SRC_ALPHA as the
            // destination factor gives 0.5 * 1 + 0 * 0.5 = 0.5, where the plain function would
            // store 0.5 * 0.5 = 0.25.
            glBlendFuncSeparate(func.src, func.dst, GL_ONE, func.dst);
        } else {
            glBlendFunc(func.src, func.dst);
        }
    } else {
        glDisable(GL_BLEND);
    }
    blendKnown_ = true;
    blend_ = enabled;
    blendFunc_ = func;
}

void GLDevice::setDepthTest(bool test, bool write) {
    // Test and write are compared separately, so changing one does not resend the other; while the
    // state is unknown both are sent.
    if (!depthKnown_ || test != depthTest_) {
        if (test) {
            glEnable(GL_DEPTH_TEST);
            // Fragments at an equal depth pass, so of two draws at the same depth the later one
            // shows. GL's default, GL_LESS, would keep the earlier.
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    if (!depthKnown_ || write != depthWrite_) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
    depthKnown_ = true;
    depthTest_ = test;
    depthWrite_ = write;
}

// Culling is not shadowed, nor are the viewport and scissor below: each call goes to GL.
void GLDevice::setCullFace(bool enabled, CullFace face) {
    if (enabled) {
        glEnable(GL_CULL_FACE);
        glCullFace(face == CullFace::BACK ? GL_BACK : GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void GLDevice::setViewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
}

void GLDevice::setScissor(bool enabled, int x, int y, int width, int height) {
    if (enabled) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, width, height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Clears the chosen buffers of the bound target in one call. An enabled scissor rectangle limits
// the clear as it does draws.
void GLDevice::clear(bool color, const Color4F& clearColor, bool depth, bool stencil) {
    GLbitfield mask = 0;
    if (color) {
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        // glClear obeys the write masks, so colour and depth writing are switched on first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        // Keeps the shadow in step with GL. After setDepthTest(true, false) and a depth clear, a
        // second setDepthTest(true, false) sees the difference and turns writing off again.
        depthWrite_ = true;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (stencil) {
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
}

void GLDevice::doDrawArrays(Primitive mode, int first, int count) {
    glDrawArrays(modeOf(mode), first, count);
}

void GLDevice::doDrawElements(Primitive mode, int count, DataType indexType,
                              const void* offsetOrPointer) {
    glDrawElements(modeOf(mode), count, typeOf(indexType), offsetOrPointer);
}

// --- Render targets ------------------------------------------------------------------------------

RenderDevice::Handle GLDevice::createFramebuffer(Handle colorTexture, int width, int height) {
    GLint previous = 0;
    // The caller's target is remembered and bound again below, so a framebuffer can be made in the
    // middle of a pass.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    GLuint depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    // The check applies to the bound framebuffer, so it comes before the old binding is restored;
    // restoring before the test of the result covers the failure path as well.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("ERROR GLDevice: framebuffer of %dx%d incomplete (0x%x)", width, height, status);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
        return 0;
    }
    // Deleting a framebuffer does not delete its attachments, so the renderbuffer is noted for
    // deleteFramebuffer. The colour texture remains the caller's.
    depthBuffers_[framebuffer] = depth;
    return framebuffer;
}

void GLDevice::deleteFramebuffer(Handle framebuffer) {
    GLuint name = framebuffer;
    glDeleteFramebuffers(1, &name);
    // The entry is removed along with the renderbuffer, because GL may reuse the framebuffer's
    // name.
    if (auto it = depthBuffers_.find(framebuffer); it != depthBuffers_.end()) {
        GLuint depth = it->second;
        glDeleteRenderbuffers(1, &depth);
        depthBuffers_.erase(it);
    }
}

void GLDevice::bindFramebuffer(Handle framebuffer) {
    // The default target need not be GL's framebuffer 0: for an offscreen context it is a
    // framebuffer object given to setDefaultTarget.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer != 0 ? framebuffer : defaultFramebuffer_);
}

bool GLDevice::readPixels(int x, int y, int width, int height, uint8_t* rgba) {
    // The buffer must hold width * height * 4 bytes, so 16 for a 2x2 area; GL cannot check that.
    if (rgba == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glGetError() == GL_NO_ERROR;
}

void GLDevice::getDefaultTargetSize(int& width, int& height) const {
    width = defaultWidth_;
    height = defaultHeight_;
}

void GLDevice::beginFrame() {
#ifdef __EMSCRIPTEN__
    // WebGL waits on no fence (its time-out must be 0), and the browser paces the frames itself.
    return;
#endif
    // Placed at the start of a frame, the fence marks the end of the previous frame's commands. If
    // none can be made, nothing is queued and this frame adds no wait.
    if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
        frameEnds_.push_back(fence);
    }
    // Waits for the oldest frames first, until fewer than MAX_FRAMES_IN_FLIGHT fences are left.
    // With a limit of 2, the second fence queued makes this wait for the first.
    while (frameEnds_.size() >= MAX_FRAMES_IN_FLIGHT) {
        auto fence = static_cast<GLsync>(frameEnds_.front());
        frameEnds_.pop_front();
        // The flush makes sure the fence is on its way, or the wait could never end.
        if (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, frame_wait_limit_ns) ==
            GL_TIMEOUT_EXPIRED) {
            log("GLDevice: a frame took over %.0f s to draw; drawing on",
                frame_wait_limit_ns / 1e9);
        }
        // The fence is dropped whether it was reached, timed out or failed, so one stuck frame is
        // waited for only once.
        glDeleteSync(fence);
    }
}

void GLDevice::finish() {
    glFinish();
}

void GLDevice::contextLost() {
    // The fences went with the old context.
    frameEnds_.clear();
    // The names are forgotten without GL deletes: they belonged to the old context, and in the new
    // one the same numbers could name other objects.
    depthBuffers_.clear();
    forgetState();
    // A new context starts with GL's default alignment of 4, so the constructor's setting is
    // repeated.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

} // namespace engine
