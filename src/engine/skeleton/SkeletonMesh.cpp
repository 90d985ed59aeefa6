/*
 * Turns a pose's quads into vertex, index and run arrays that can be drawn with few commands.
 * build() clears the three arrays and refills them in quad order, so views taken from the getters
 * are outdated by the next call. A quad joins only the last run, so quads alternating between
 * pages A, B, A make three runs and the draw order is kept. blendFunc() stands apart and turns a
 * run's mode into blend factors.
 */
#include "engine/skeleton/SkeletonMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clamps to 0..1 and rounds to the nearest step: 0.5 becomes 127.5 and so 128, and 1.7 gives 255.
uint8_t toByte(float value) {
    // Written so that NaN gives 0 rather than reaching lround.
    if (!(value > 0.0f)) {
        return 0;
    }
    return uint8_t(std::lround(std::min(value, 1.0f) * 255.0f));
}

} // namespace

void SkeletonMesh::build(const std::vector<SkeletonQuad>& quads,
                         const std::vector<AtlasPage>& pages, const Color3B& tint,
                         uint8_t opacity) {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    const float tintR = tint.r / 255.0f;
    const float tintG = tint.g / 255.0f;
    const float tintB = tint.b / 255.0f;
    const float tintA = opacity / 255.0f;
    for (const SkeletonQuad& quad : quads) {
        if (quad.page < 0 || size_t(quad.page) >= pages.size()) {
            continue;
        }
        // The size limit keeps indices in 16 bits: a full run has 16383 quads, or 65532 vertices,
        // so its highest index is 65531.
        if (runs_.empty() || runs_.back().page != quad.page || runs_.back().blend != quad.blend ||
            runs_.back().vertexCount / 4 >= MAX_QUADS_PER_RUN) {
            runs_.push_back({quad.page, quad.blend, vertices_.size(), 0, indices_.size(), 0});
        }
        Run& run = runs_.back();
        float r = quad.color.r * tintR;
        float g = quad.color.g * tintG;
        float b = quad.color.b * tintB;
        const float a = quad.color.a * tintA;
        if (pages[size_t(quad.page)].premultipliedAlpha) {
            r *= a;
            g *= a;
            b *= a;
        }
        const Color4B color(toByte(r), toByte(g), toByte(b), toByte(a));
        // Counted from the run's start, not the whole mesh, so each run's indices begin again at
        // 0.
        const auto base = uint16_t(run.vertexCount);
        for (size_t corner = 0; corner < 4; ++corner) {
            Vertex vertex;
            vertex.position = Vec3(quad.positions[corner].x, quad.positions[corner].y, 0.0f);
            vertex.color = color;
            vertex.texCoord = {quad.uvs[corner].x, quad.uvs[corner].y};
            vertices_.push_back(vertex);
        }
        // Corners run bottom-left, bottom-right, top-right, top-left.
        for (const uint16_t offset : {0, 1, 2, 2, 3, 0}) {
            indices_.push_back(uint16_t(base + offset));
        }
        run.vertexCount += 4;
        run.indexCount += 6;
    }
}

// Premultiplied colours already carry their alpha, so the source factor becomes ONE. Multiply and
// Screen use the same factors for both kinds of page.
BlendFunc SkeletonMesh::blendFunc(SlotBlendMode mode, bool premultipliedAlpha) {
    const uint32_t source = premultipliedAlpha ? gl::ONE : gl::SRC_ALPHA;
    switch (mode) {
    case SlotBlendMode::Additive:
        return {source, gl::ONE};
    case SlotBlendMode::Multiply:
        return {gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA};
    case SlotBlendMode::Screen:
        return {gl::ONE, gl::ONE_MINUS_SRC_COLOR};
    case SlotBlendMode::Normal:
        break;
    }
    return {source, gl::ONE_MINUS_SRC_ALPHA};
}

} // namespace engine
