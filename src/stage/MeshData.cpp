/*
 * Keeps a segment's two strips in four device buffers that are made once and refilled for each new
 * segment. A strip's vertex count stays zero until both of its buffers have taken the data, so a
 * drawer that goes by the count never reads a half-filled strip.
 */
#include "stage/MeshData.h"

#include <algorithm>
#include <cstddef>

#include "engine/base/log/Log.h"

namespace tavelorn {

static_assert(sizeof(Vec2) == MeshData::bytes_per_vertex, "strips are uploaded as they are");

MeshData::MeshData() {
    for (int i = 0; i < 2; ++i) {
        positionBuffers[i] = engine::RefPtr<engine::VertexBuffer>(
            engine::VertexBuffer::create(bytes_per_vertex, capacity));
        texCoordBuffers[i] = engine::RefPtr<engine::VertexBuffer>(
            engine::VertexBuffer::create(bytes_per_vertex, capacity));
    }
    init(0.0f);
}

void MeshData::upload(int index,
                      const std::shared_ptr<copperleaf::modules::MeshComponent>& component) {
    components[index] = component;
    // Zeroed first, so each early return below leaves the strip undrawn.
    vertexCounts[index] = 0;
    if (!component) {
        return;
    }
    const std::size_t lists = std::min(component->vertices.size(), component->texCoords.size());
    if (lists != component->vertices.size() || lists != component->texCoords.size()) {
        engine::log("MeshData: strip has %zu vertices but %zu texture coordinates, drawing %zu",
                    component->vertices.size(), component->texCoords.size(), lists);
    }
    // With 1200 vertices and 1100 texture coordinates, lists is 1100 and count 1000, and both log
    // lines appear.
    int count = static_cast<int>(std::min<std::size_t>(lists, capacity));
    if (static_cast<std::size_t>(count) < lists) {
        engine::log("MeshData: strip of %zu vertices cut to the buffer's %d", lists, capacity);
    }
    if (count == 0 || !positionBuffers[index] || !texCoordBuffers[index]) {
        return;
    }
    if (!positionBuffers[index]->updateVertices(component->vertices.data(), count, 0) ||
        !texCoordBuffers[index]->updateVertices(component->texCoords.data(), count, 0)) {
        count = 0;
    }
    vertexCounts[index] = count;
}

} // namespace tavelorn
