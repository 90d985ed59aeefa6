/*
 * Declares an index buffer whose element width and count are fixed at creation. The width, 2 or 4
 * bytes, sets the size of the memory copy and the byte offsets of updates.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/objects/Ref.h"
#include "engine/render/device/DeviceResource.h"
#include "engine/render/device/RenderDevice.h"

namespace engine {

/// A device buffer of 16- or 32-bit indices, kept in memory like VertexBuffer.
class IndexBuffer : public Ref, public DeviceResource {
public:
    enum class IndexType { INDEX_TYPE_SHORT_16, INDEX_TYPE_UINT_32 };

    static IndexBuffer*
    create(IndexType type, int indexCount,
           RenderDevice::BufferUsage usage = RenderDevice::BufferUsage::STATIC_DRAW);

    // Both begin and count are in indices, and the data must have this buffer's element width. A
    // range that does not fit returns false and changes nothing.
    bool updateIndices(const void* indices, int count, int begin);

    IndexType getType() const { return type_; }
    int getSizePerIndex() const { return type_ == IndexType::INDEX_TYPE_SHORT_16 ? 2 : 4; }
    int getIndexNumber() const { return indexCount_; }
    RenderDevice::DataType getDataType() const {
        return type_ == IndexType::INDEX_TYPE_SHORT_16 ? RenderDevice::DataType::UNSIGNED_SHORT
                                                       : RenderDevice::DataType::UNSIGNED_INT;
    }
    // A rebuild replaces the handle, so ask for it again at each use.
    RenderDevice::Handle getVBO() const { return buffer_; }

    void recreateDeviceObjects() override;

protected:
    IndexBuffer() = default;
    ~IndexBuffer() override;

private:
    bool init(IndexType type, int indexCount, RenderDevice::BufferUsage usage);

    IndexType type_ = IndexType::INDEX_TYPE_SHORT_16;
    int indexCount_ = 0;
    RenderDevice::BufferUsage usage_ = RenderDevice::BufferUsage::STATIC_DRAW;
    RenderDevice::Handle buffer_ = 0;
    // Holds getSizePerIndex() * indexCount_ bytes, from which recreateDeviceObjects() refills the
    // device.
    std::vector<uint8_t> shadow_;
};

} // namespace engine
