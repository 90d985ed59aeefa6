#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/objects/Ref.h"
#include "engine/render/device/DeviceResource.h"
#include "engine/render/device/RenderDevice.h"

namespace engine {

/// A device buffer of vertices of one size, with a copy of its content kept in memory so that
/// it is made again, filled, after a context loss.
class VertexBuffer : public Ref, public DeviceResource {
public:
    /// Null for a zero size or count.
    static VertexBuffer*
    create(int sizePerVertex, int vertexCount,
           RenderDevice::BufferUsage usage = RenderDevice::BufferUsage::STATIC_DRAW);

    /// Copies `count` vertices into the buffer from vertex `begin`. False (logged) when they do
    /// not fit; nothing is written then.
    bool updateVertices(const void* vertices, int count, int begin);

    int getSizePerVertex() const { return sizePerVertex_; }
    int getVertexNumber() const { return vertexCount_; }
    /// The device handle; it changes after a context loss.
    RenderDevice::Handle getVBO() const { return buffer_; }

    void recreateDeviceObjects() override;

protected:
    VertexBuffer() = default;
    ~VertexBuffer() override;

private:
    bool init(int sizePerVertex, int vertexCount, RenderDevice::BufferUsage usage);

    int sizePerVertex_ = 0;
    int vertexCount_ = 0;
    RenderDevice::BufferUsage usage_ = RenderDevice::BufferUsage::STATIC_DRAW;
    RenderDevice::Handle buffer_ = 0;
    std::vector<uint8_t> shadow_;
};

} // namespace engine
