/*
 * Turns an outline into triangle strip vertices with matching texture coordinates. Both builders
 * walk the indexes chosen by selectSamples and push top before bottom for each, so the two lists
 * stay parallel and the strip alternates. The scales are divisors and must not be zero.
 */
#include "modules/MeshFactory.h"

namespace tavelorn {

std::vector<std::size_t> MeshFactory::selectSamples(std::size_t count, std::size_t stride) {
    std::vector<std::size_t> indexes;
    if (count == 0 || stride == 0) {
        return indexes;
    }
    indexes.push_back(0);
    // Stopping one stride short of the end keeps the last gap between one and two strides, so
    // the strip never ends with a sliver.
    for (std::size_t i = stride; i + stride < count; i += stride) {
        indexes.push_back(i);
    }
    // A lone sample is already in as index 0. For 25 samples and stride 10 the result is 0, 10,
    // 24: 20 is left out because 20 + 10 is not below 25.
    if (count > 1) {
        indexes.push_back(count - 1);
    }
    return indexes;
}

void MeshFactory::createMesh(std::vector<Vec2>& vertices, std::vector<Vec2>& texCoords,
                             const std::vector<Vec2>& outline, float scaleX, float scaleY,
                             float depth) {
    for (std::size_t i : selectSamples(outline.size(), mesh_stride)) {
        const Vec2 top = outline[i];
        const Vec2 bottom{top.x, top.y - depth};
        vertices.push_back(top);
        texCoords.push_back({top.x / scaleX, top.y / scaleY});
        vertices.push_back(bottom);
        texCoords.push_back({bottom.x / scaleX, bottom.y / scaleY});
    }
}

void MeshFactory::createMeshLayer(std::vector<Vec2>& vertices, std::vector<Vec2>& texCoords,
                                  const std::vector<Vec2>& outline, float scaleX, float thickness,
                                  float raise, float lowering) {
    // With thickness 2, raise 0.5 and lowering 0.25, a sample at y = 10 gives top 10.5 and bottom
    // 8.75.
    const float half = thickness / 2.0f;
    for (std::size_t i : selectSamples(outline.size(), layer_stride)) {
        const Vec2 sample = outline[i];
        vertices.push_back({sample.x, sample.y + half - raise});
        texCoords.push_back({sample.x / scaleX, 0.0f});
        vertices.push_back({sample.x, sample.y - half - lowering});
        texCoords.push_back({sample.x / scaleX, 1.0f});
    }
}

} // namespace tavelorn
