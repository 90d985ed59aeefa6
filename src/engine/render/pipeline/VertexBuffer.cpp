/*
 * Keeps a vertex array both in a device buffer and in a CPU copy of the same size. Updates write
 * the same byte range to both, so the copy alone can refill a new buffer when device objects are
 * made again. The device is fetched from the Renderer at each use, never stored here.
 */
#include "engine/render/pipeline/VertexBuffer.h"

#include <cstring>

#include "engine/base/log/Log.h"
#include "engine/render/pipeline/Renderer.h"

namespace engine {
namespace {

RenderDevice& device() {
    return *Renderer::getInstance()->getDevice();
}

} // namespace

VertexBuffer* VertexBuffer::create(int sizePerVertex, int vertexCount,
                                   RenderDevice::BufferUsage usage) {
    auto* buffer = new VertexBuffer();
    if (!buffer->init(sizePerVertex, vertexCount, usage)) {
        buffer->release();
        return nullptr;
    }
    buffer->autorelease();
    return buffer;
}

bool VertexBuffer::init(int sizePerVertex, int vertexCount, RenderDevice::BufferUsage usage) {
    if (sizePerVertex <= 0 || vertexCount <= 0) {
        log("ERROR VertexBuffer: %d vertices of %d bytes refused", vertexCount, sizePerVertex);
        return false;
    }
    sizePerVertex_ = sizePerVertex;
    vertexCount_ = vertexCount;
    usage_ = usage;
    // Zero-filled, so vertices not yet updated have defined contents; 4 vertices of 24 bytes take
    // 96 bytes.
    shadow_.assign(static_cast<size_t>(sizePerVertex) * vertexCount, 0);
    buffer_ = device().createBuffer(RenderDevice::BufferTarget::ARRAY, shadow_.size(),
                                    shadow_.data(), usage_);
    // A zero handle counts as failure and makes create() return null.
    return buffer_ != 0;
}

VertexBuffer::~VertexBuffer() {
    if (buffer_ != 0) {
        device().deleteBuffer(buffer_);
    }
}

bool VertexBuffer::updateVertices(const void* vertices, int count, int begin) {
    // The range may end exactly at the capacity: of 10 vertices, 2 starting at 8 fit, 3 do not.
    if (vertices == nullptr || count < 0 || begin < 0 || begin + count > vertexCount_) {
        log("ERROR VertexBuffer: %d vertices at %d do not fit %d", count, begin, vertexCount_);
        return false;
    }
    if (count == 0) {
        return true;
    }
    const size_t offset = static_cast<size_t>(begin) * sizePerVertex_;
    const size_t size = static_cast<size_t>(count) * sizePerVertex_;
    std::memcpy(shadow_.data() + offset, vertices, size);
    device().bindBuffer(RenderDevice::BufferTarget::ARRAY, buffer_);
    device().updateBuffer(buffer_, RenderDevice::BufferTarget::ARRAY, offset, size, vertices);
    device().bindBuffer(RenderDevice::BufferTarget::ARRAY, 0);
    return true;
}

// The old handle is overwritten without being deleted, as the device has already forgotten it;
// earlier updates survive through the copy.
void VertexBuffer::recreateDeviceObjects() {
    buffer_ = device().createBuffer(RenderDevice::BufferTarget::ARRAY, shadow_.size(),
                                    shadow_.data(), usage_);
}

} // namespace engine
