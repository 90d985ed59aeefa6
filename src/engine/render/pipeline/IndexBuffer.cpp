/*
 * Keeps a block of indices both in a device buffer and in a byte copy in memory. Creation fills
 * both with zeros, an update writes the same range to both, and a rebuild makes a new device
 * buffer from the copy, so the contents outlive the old handle.
 */
#include "engine/render/pipeline/IndexBuffer.h"

#include <cstring>

#include "engine/base/log/Log.h"
#include "engine/render/pipeline/Renderer.h"

namespace engine {
namespace {

RenderDevice& device() {
    return *Renderer::getInstance()->getDevice();
}

} // namespace

IndexBuffer* IndexBuffer::create(IndexType type, int indexCount, RenderDevice::BufferUsage usage) {
    auto* buffer = new IndexBuffer();
    if (!buffer->init(type, indexCount, usage)) {
        buffer->release();
        return nullptr;
    }
    buffer->autorelease();
    return buffer;
}

bool IndexBuffer::init(IndexType type, int indexCount, RenderDevice::BufferUsage usage) {
    if (indexCount <= 0) {
        log("ERROR IndexBuffer: %d indices refused", indexCount);
        return false;
    }
    type_ = type;
    indexCount_ = indexCount;
    usage_ = usage;
    shadow_.assign(static_cast<size_t>(getSizePerIndex()) * indexCount, 0);
    buffer_ = device().createBuffer(RenderDevice::BufferTarget::ELEMENT_ARRAY, shadow_.size(),
                                    shadow_.data(), usage_);
    return buffer_ != 0;
}

IndexBuffer::~IndexBuffer() {
    if (buffer_ != 0) {
        device().deleteBuffer(buffer_);
    }
}

bool IndexBuffer::updateIndices(const void* indices, int count, int begin) {
    if (indices == nullptr || count < 0 || begin < 0 || begin + count > indexCount_) {
        log("ERROR IndexBuffer: %d indices at %d do not fit %d", count, begin, indexCount_);
        return false;
    }
    // Succeeds without touching the device; a null pointer is refused even with count 0, as that
    // check comes first.
    if (count == 0) {
        return true;
    }
    // The device takes bytes: 6 indices of 16 bits from index 4 are 12 bytes at offset 8.
    const size_t offset = static_cast<size_t>(begin) * getSizePerIndex();
    const size_t size = static_cast<size_t>(count) * getSizePerIndex();
    std::memcpy(shadow_.data() + offset, indices, size);
    device().bindBuffer(RenderDevice::BufferTarget::ELEMENT_ARRAY, buffer_);
    device().updateBuffer(buffer_, RenderDevice::BufferTarget::ELEMENT_ARRAY, offset, size,
                          indices);
    device().bindBuffer(RenderDevice::BufferTarget::ELEMENT_ARRAY, 0);
    return true;
}

void IndexBuffer::recreateDeviceObjects() {
    // The old handle is overwritten, not deleted: the renderer calls this once the context or
    // device that owned it is gone.
    buffer_ = device().createBuffer(RenderDevice::BufferTarget::ELEMENT_ARRAY, shadow_.size(),
                                    shadow_.data(), usage_);
}

} // namespace engine
