#pragma once

#include <memory>

#include "engine/base/objects/RefPtr.h"
#include "engine/render/device/RenderDevice.h"
#include "engine/render/pipeline/CustomCommand.h"
#include "engine/render/pipeline/VertexBuffer.h"
#include "modules/MeshComponent.h"

namespace tavelorn {

/// The render data of one on-stage segment: its body strip ([0]) and grass strip ([1]) in
/// static device buffers, drawn by its own custom command.
class MeshData : public engine::CustomCommand {
public:
    /// Vertices a strip may have; a segment's strips stay far below.
    static constexpr int capacity = 1000;
    /// Two floats a vertex, for positions and texture coordinates alike.
    static constexpr int bytes_per_vertex = 8;

    MeshData();
    ~MeshData() override = default;
    MeshData(const MeshData&) = delete;
    MeshData& operator=(const MeshData&) = delete;

    /// Copies strip `index`'s vertices and texture coordinates into its buffers from vertex 0
    /// and keeps the component. A strip that does not fit (or whose lists differ in length
    /// beyond the shorter one) is cut to what can be drawn, with a log line.
    void upload(int index, const std::shared_ptr<copperleaf::modules::MeshComponent>& component);

    /// The slot holds an on-stage segment.
    bool inUse = false;
    engine::RefPtr<engine::VertexBuffer> positionBuffers[2];
    engine::RefPtr<engine::VertexBuffer> texCoordBuffers[2];
    /// [0] the MeshComponent, [1] the MeshLayerComponent last uploaded.
    std::shared_ptr<copperleaf::modules::MeshComponent> components[2];
    engine::RenderDevice::Handle bodyTexture = 0;
    engine::RenderDevice::Handle layerTexture = 0;
    /// Vertices of each strip that are in its buffers.
    int vertexCounts[2] = {0, 0};
};

} // namespace tavelorn
