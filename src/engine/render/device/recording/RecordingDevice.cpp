/*
 * Stands in for a GPU by keeping maps of live objects and a copy of the current binding and render
 * state. Create calls add map entries, and bind and set calls overwrite the state. Both draw entry
 * points go through record, which copies that state into one DrawCall, so a state call affects
 * only the draws made after it. All object kinds take handles from one counter, so a handle names
 * one object, and passing a buffer's handle as a texture is noticed. Pixels, vertex data and index
 * data are not kept.
 */
#include "engine/render/device/recording/RecordingDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log/Log.h"

namespace engine {

RecordingDevice::RecordingDevice(int defaultWidth, int defaultHeight)
    : defaultWidth_(defaultWidth), defaultHeight_(defaultHeight) {}

void RecordingDevice::setDefaultTargetSize(int width, int height) {
    defaultWidth_ = width;
    defaultHeight_ = height;
}

// Returns known unchanged, so callers can look a handle up, report a miss and branch on the result
// in one condition. A miss is only logged and counted; each caller decides whether to carry on.
bool RecordingDevice::check(bool known, const char* what, Handle handle) {
    if (!known) {
        ++misuses_;
        log("ERROR RecordingDevice: %s of unknown handle %u", what, handle);
    }
    return known;
}

// --- Textures ------------------------------------------------------------------------------------

RenderDevice::Handle RecordingDevice::createTexture(int width, int height, const uint8_t*) {
    // A refused size is logged but not added to the misuse count. The caller sees it as handle 0,
    // which is never given to a real texture because the counter starts at 1.
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
        log("ERROR RecordingDevice: texture of %dx%d refused", width, height);
        return 0;
    }
    const Handle handle = nextHandle_++;
    textures_[handle] = TextureRecord{width, height, {}, false};
    return handle;
}

void RecordingDevice::updateTexture(Handle texture, int, int, int, int, const uint8_t*) {
    check(textures_.count(texture) != 0, "updateTexture", texture);
}

void RecordingDevice::setTextureParameters(Handle texture, const TextureParams& params) {
    auto it = textures_.find(texture);
    if (check(it != textures_.end(), "setTextureParameters", texture)) {
        it->second.params = params;
    }
}

void RecordingDevice::generateMipmap(Handle texture) {
    auto it = textures_.find(texture);
    if (check(it != textures_.end(), "generateMipmap", texture)) {
        it->second.mipmaps = true;
    }
}

void RecordingDevice::deleteTexture(Handle texture) {
    // The order of the conditions matters: 0 is ignored without a report, then erase both removes
    // the entry and tells check whether it existed. The binding is reset only after a real
    // deletion, so later draws don't record a dead texture.
    if (texture != 0 && check(textures_.erase(texture) != 0, "deleteTexture", texture) &&
        boundTexture_ == texture) {
        boundTexture_ = 0;
    }
}

void RecordingDevice::bindTexture(int unit, Handle texture) {
    // Handle 0 unbinds and is not a misuse. An unknown handle is reported but still becomes the
    // binding, so the draws that follow show the handle the caller really passed.
    if (texture != 0) {
        check(textures_.count(texture) != 0, "bindTexture", texture);
    }
    // Other units are checked but not remembered, since a DrawCall has room for one texture.
    if (unit == 0) {
        boundTexture_ = texture;
    }
}

// Like the other const queries here, this doesn't go through check, so asking about a dead handle
// leaves the misuse count alone.
TextureParams RecordingDevice::getTextureParameters(Handle texture) const {
    auto it = textures_.find(texture);
    return it != textures_.end() ? it->second.params : TextureParams{};
}

bool RecordingDevice::hasMipmaps(Handle texture) const {
    auto it = textures_.find(texture);
    return it != textures_.end() && it->second.mipmaps;
}

int RecordingDevice::getTextureWidth(Handle texture) const {
    auto it = textures_.find(texture);
    return it != textures_.end() ? it->second.width : 0;
}

// --- Buffers -------------------------------------------------------------------------------------

RenderDevice::Handle RecordingDevice::createBuffer(BufferTarget, size_t size, const void*,
                                                   BufferUsage) {
    const Handle handle = nextHandle_++;
    buffers_[handle] = size;
    return handle;
}

void RecordingDevice::updateBuffer(Handle buffer, BufferTarget, size_t offset, size_t size,
                                   const void*) {
    auto it = buffers_.find(buffer);
    // A write that ends exactly at the end is accepted: in a 64-byte buffer, offset 48 with size
    // 16 gives 64 and passes, while offset 48 with size 32 gives 80 and is counted. An unknown
    // handle stops at check, so it is counted once and the iterator isn't read.
    if (check(it != buffers_.end(), "updateBuffer", buffer) && offset + size > it->second) {
        ++misuses_;
        log("ERROR RecordingDevice: updateBuffer past the end of buffer %u", buffer);
    }
}

void RecordingDevice::deleteBuffer(Handle buffer) {
    if (buffer != 0) {
        check(buffers_.erase(buffer) != 0, "deleteBuffer", buffer);
    }
}

void RecordingDevice::bindBuffer(BufferTarget target, Handle buffer) {
    if (buffer != 0) {
        check(buffers_.count(buffer) != 0, "bindBuffer", buffer);
    }
    if (target == BufferTarget::ARRAY) {
        boundArrayBuffer_ = buffer;
    }
}

// --- Programs ------------------------------------------------------------------------------------

RenderDevice::Handle RecordingDevice::createProgram(const std::string& vertexSource,
                                                    const std::string& fragmentSource,
                                                    std::string* errorLog) {
    // No compiler here; an empty stage is the one fault a recording can see.
    if (vertexSource.empty() || fragmentSource.empty()) {
        if (errorLog != nullptr) {
            *errorLog = "empty shader source";
        }
        return 0;
    }
    const Handle handle = nextHandle_++;
    programs_[handle].vertexSource = vertexSource;
    return handle;
}

void RecordingDevice::deleteProgram(Handle program) {
    // Deleting the program in use leaves none bound, so a draw made before the next useProgram
    // counts as a misuse.
    if (program != 0 && check(programs_.erase(program) != 0, "deleteProgram", program) &&
        boundProgram_ == program) {
        boundProgram_ = 0;
    }
}

int RecordingDevice::getUniformLocation(Handle program, const std::string& name) {
    auto it = programs_.find(program);
    if (!check(it != programs_.end(), "getUniformLocation", program)) {
        return -1;
    }
    // Every name is "active": locations are handed out on first request.
    auto [location, added] =
        it->second.locations.emplace(name, static_cast<int>(it->second.locations.size()));
    (void)added;
    // The next free location is the number of names seen so far, and emplace leaves an existing
    // name untouched. Asking for two new names and then the first again gives 0, 1, 0. Locations
    // are numbered separately in each program.
    return location->second;
}

void RecordingDevice::useProgram(Handle program) {
    if (program != 0) {
        check(programs_.count(program) != 0, "useProgram", program);
    }
    boundProgram_ = program;
}

void RecordingDevice::setUniformInt(int location, int value) {
    // Integers share the float storage, so a sampler unit set to 3 reads back from getUniformValue
    // as a single 3.0.
    const float asFloat = static_cast<float>(value);
    setUniformFloats(location, 1, &asFloat, 1);
}

void RecordingDevice::setUniformFloats(int location, int components, const float* values,
                                       int count) {
    auto it = programs_.find(boundProgram_);
    // A negative location is dropped silently, as in OpenGL, where -1 means the uniform doesn't
    // exist. With no program bound the lookup is for 0, which is never a key, so that call is
    // dropped too.
    if (location < 0 || it == programs_.end()) {
        return;
    }
    // Replaces the whole earlier value, even one of another length: 4 components with a count of 2
    // store 8 floats.
    it->second.values[location].assign(values, values + components * count);
}

void RecordingDevice::setUniformMat4(int location, const float* columnMajor) {
    setUniformFloats(location, 16, columnMajor, 1);
}

// Looks up name to location, then location to value. The result is empty if the name was never
// passed to getUniformLocation, even when the shader source declares it.
std::vector<float> RecordingDevice::getUniformValue(Handle program, const std::string& name) const {
    auto it = programs_.find(program);
    if (it == programs_.end()) {
        return {};
    }
    auto location = it->second.locations.find(name);
    if (location == it->second.locations.end()) {
        return {};
    }
    auto value = it->second.values.find(location->second);
    return value != it->second.values.end() ? value->second : std::vector<float>{};
}

std::string RecordingDevice::getVertexSource(Handle program) const {
    auto it = programs_.find(program);
    return it != programs_.end() ? it->second.vertexSource : std::string();
}

// --- Vertex input and state ----------------------------------------------------------------------

void RecordingDevice::enableVertexAttribs(uint32_t mask) {
    attribs_ = mask;
}

void RecordingDevice::vertexAttribPointer(int, int, DataType, bool, int, const void*) {}

void RecordingDevice::setBlend(bool enabled, const BlendFunc& func) {
    blend_ = enabled;
    blendFunc_ = func;
}

void RecordingDevice::setDepthTest(bool test, bool write) {
    depthTest_ = test;
    depthWrite_ = write;
}

void RecordingDevice::setCullFace(bool enabled, CullFace) {
    cullFace_ = enabled;
}

void RecordingDevice::setViewport(int, int, int, int) {}

void RecordingDevice::setScissor(bool enabled, int x, int y, int width, int height) {
    scissor_ = enabled;
    scissorBox_[0] = x;
    scissorBox_[1] = y;
    scissorBox_[2] = width;
    scissorBox_[3] = height;
}

void RecordingDevice::clear(bool color, const Color4F& clearColor, bool depth, bool stencil) {
    if (color) {
        // Kept apart from the recorded clears, so readPixels still works with recording off and
        // after beginFrame has emptied the lists.
        lastClear_[boundFramebuffer_] = clearColor;
    }
    if (recordDraws_) {
        // The draw count places the clear among the draws: a clear made after three recorded draws
        // stores 3, so it falls before the draw at index 3.
        clears_.push_back({boundFramebuffer_, color, depth, stencil, drawCalls_.size()});
    }
}

// Stays in force for every later draw until the next call. The pointer is only copied, never
// followed, and the device doesn't own the node.
void RecordingDevice::setDrawOwner(const Node* owner, unsigned short cameraFlag) {
    owner_ = owner;
    cameraFlag_ = cameraFlag;
}

// --- Draws ---------------------------------------------------------------------------------------

void RecordingDevice::record(Primitive mode, bool indexed, int first, int count) {
    // Checked before the recording switch, so a benchmark with recording off still counts these
    // misuses. The draw is recorded all the same, with program 0.
    if (boundProgram_ == 0) {
        ++misuses_;
        log("ERROR RecordingDevice: draw without a program");
    }
    if (!recordDraws_) {
        return;
    }
    DrawCall call;
    call.mode = mode;
    call.indexed = indexed;
    call.first = first;
    call.count = count;
    call.program = boundProgram_;
    call.texture = boundTexture_;
    call.framebuffer = boundFramebuffer_;
    call.ARRAY_BUFFER = boundArrayBuffer_;
    call.blend = blend_;
    call.blendFunc = blendFunc_;
    call.depthTest = depthTest_;
    call.depthWrite = depthWrite_;
    call.cullFace = cullFace_;
    call.scissor = scissor_;
    std::copy(scissorBox_, scissorBox_ + 4, call.scissorBox);
    call.attribs = attribs_;
    call.owner = owner_;
    call.cameraFlag = cameraFlag_;
    drawCalls_.push_back(call);
}

void RecordingDevice::doDrawArrays(Primitive mode, int first, int count) {
    record(mode, false, first, count);
}

void RecordingDevice::doDrawElements(Primitive mode, int count, DataType, const void*) {
    // The index offset isn't kept, so an indexed draw always records first as 0.
    record(mode, true, 0, count);
}

// --- Render targets ------------------------------------------------------------------------------

RenderDevice::Handle RecordingDevice::createFramebuffer(Handle colorTexture, int, int) {
    if (!check(textures_.count(colorTexture) != 0, "createFramebuffer", colorTexture)) {
        return 0;
    }
    // The size arguments are ignored; what is stored is the colour texture's handle, which must be
    // live at this point. Handle 0 is never live, so it is refused as well.
    const Handle handle = nextHandle_++;
    framebuffers_[handle] = colorTexture;
    return handle;
}

void RecordingDevice::deleteFramebuffer(Handle framebuffer) {
    if (framebuffer != 0 &&
        check(framebuffers_.erase(framebuffer) != 0, "deleteFramebuffer", framebuffer) &&
        boundFramebuffer_ == framebuffer) {
        boundFramebuffer_ = 0;
    }
}

void RecordingDevice::bindFramebuffer(Handle framebuffer) {
    // Unlike bindTexture and useProgram, an unknown handle here leaves the previous target bound.
    // Handle 0 selects the default target and needs no entry in the map.
    if (framebuffer != 0 &&
        !check(framebuffers_.count(framebuffer) != 0, "bindFramebuffer", framebuffer)) {
        return;
    }
    boundFramebuffer_ = framebuffer;
}

bool RecordingDevice::readPixels(int, int, int width, int height, uint8_t* rgba) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        return false;
    }
    // A target that was never colour-cleared reads as transparent black. Draws don't change the
    // result, and neither does the position of the rectangle.
    Color4F colour(0, 0, 0, 0);
    if (auto it = lastClear_.find(boundFramebuffer_); it != lastClear_.end()) {
        colour = it->second;
    }
    auto byte = [](float v) {
        // Clamping first keeps the result within a byte: 0.5 becomes 127.5 and rounds to 128, and
        // 1.2 becomes 255.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    const uint8_t pixel[4] = {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
    // Writes width * height * 4 bytes with no row padding, so the caller's buffer must hold that
    // many. The casts come before the multiplication so that it isn't done in int.
    for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i) {
        std::copy(pixel, pixel + 4, rgba + i * 4);
    }
    return true;
}

void RecordingDevice::getDefaultTargetSize(int& width, int& height) const {
    width = defaultWidth_;
    height = defaultHeight_;
}

// The handle counter is deliberately left running: if it restarted, a handle kept from before the
// loss could match a new object and its use would go unnoticed. The recorded draws, clears and
// misuse count also survive.
void RecordingDevice::contextLost() {
    textures_.clear();
    buffers_.clear();
    programs_.clear();
    framebuffers_.clear();
    lastClear_.clear();
    boundTexture_ = 0;
    boundProgram_ = 0;
    boundFramebuffer_ = 0;
    boundArrayBuffer_ = 0;
    ++generation_;
}

} // namespace engine
