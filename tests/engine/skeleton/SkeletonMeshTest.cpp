/*
 * Builds meshes from hand-made quads and checks the vertices, indices and runs that come out,
 * without a device or a skeleton. A run is a stretch of neighbouring quads that share page and
 * blend mode, and its indices count from its own first vertex. The page's premultiplied flag
 * affects both the vertex colours and the blend function, so each is checked for both kinds of
 * page.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/device/GLEnums.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace {

using engine::SkeletonMesh;
using engine::SkeletonQuad;
using engine::SlotBlendMode;

// A 2 x 1 rectangle with corners anticlockwise from the bottom left, so vertex 2 is the top right
// one. V runs downwards: 1 at the bottom edge, 0 at the top.
SkeletonQuad quadOn(int page, SlotBlendMode blend = SlotBlendMode::Normal) {
    SkeletonQuad quad;
    quad.positions = {engine::Vec2(0, 0), engine::Vec2(2, 0), engine::Vec2(2, 1),
                      engine::Vec2(0, 1)};
    quad.uvs = {engine::Vec2(0, 1), engine::Vec2(1, 1), engine::Vec2(1, 0), engine::Vec2(0, 0)};
    quad.page = page;
    quad.blend = blend;
    return quad;
}

// Page 0 has straight alpha and page 1 premultiplied alpha; any other index is an unknown page.
std::vector<engine::AtlasPage> twoPages() {
    std::vector<engine::AtlasPage> pages(2);
    pages[1].premultipliedAlpha = true;
    return pages;
}

TEST(SkeletonMesh, VerticesCarryPositionsUvsAndTheTintedColour) {
    SkeletonQuad quad = quadOn(0);
    quad.color = {1.0f, 0.5f, 1.0f, 1.0f};
    SkeletonMesh mesh;
    mesh.build({quad}, twoPages(), engine::Color3B(128, 255, 255), 128);
    ASSERT_EQ(mesh.getVertices().size(), 4u);
    const engine::Vertex& topRight = mesh.getVertices()[2];
    EXPECT_EQ(topRight.position.x, 2.0f);
    EXPECT_EQ(topRight.position.y, 1.0f);
    EXPECT_EQ(topRight.position.z, 0.0f);
    EXPECT_EQ(topRight.texCoord.u, 1.0f);
    EXPECT_EQ(topRight.texCoord.v, 0.0f);
    // Quad colour times node colour, rounded: red 1 * 128, green 0.5 * 255 = 127.5 to 128. The
    // alpha of 128 is not multiplied into red, which would then be 64.
    EXPECT_EQ(topRight.color, engine::Color4B(128, 128, 255, 128));
    EXPECT_EQ(mesh.getIndices(), (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
}

TEST(SkeletonMesh, PremultipliedPagesGetPremultipliedColours) {
    SkeletonQuad quad = quadOn(1);
    quad.color = {1.0f, 1.0f, 0.5f, 0.5f};
    SkeletonMesh mesh;
    mesh.build({quad}, twoPages(), engine::Color3B(), 255);
    // Here alpha goes into the colour: red is 1 * 0.5 * 255, rounded to 128, and blue 0.5 * 0.5 *
    // 255 = 63.75, rounded to 64.
    EXPECT_EQ(mesh.getVertices()[0].color, engine::Color4B(128, 128, 64, 128));
}

TEST(SkeletonMesh, RunsBreakAtEachChangeOfPageOrBlend) {
    SkeletonMesh mesh;
    mesh.build(
        {quadOn(0), quadOn(0), quadOn(1), quadOn(1, SlotBlendMode::Additive), quadOn(0), quadOn(7)},
        twoPages(), engine::Color3B(), 255);
    const auto& runs = mesh.getRuns();
    // The later quad on page 0 is not merged into the first run, because that would change the
    // drawing order.
    ASSERT_EQ(runs.size(), 4u) << "the quad on an unknown page is skipped";
    EXPECT_EQ(runs[0].page, 0);
    EXPECT_EQ(runs[0].vertexCount, 8u);
    EXPECT_EQ(runs[0].indexCount, 12u);
    EXPECT_EQ(runs[1].page, 1);
    EXPECT_EQ(runs[2].blend, SlotBlendMode::Additive);
    // Four quads come before this run: 4 * 4 vertices and 4 * 6 indices.
    EXPECT_EQ(runs[3].firstVertex, 16u);
    EXPECT_EQ(runs[3].firstIndex, 24u);
    // Indices count from their run's first vertex.
    EXPECT_EQ(mesh.getIndices()[runs[3].firstIndex], 0);
    EXPECT_EQ(mesh.getIndices()[runs[0].firstIndex + 6], 4);
}

TEST(SkeletonMesh, LongRunsSplitSoIndicesFitSixteenBits) {
    // One quad more than a run can hold, so the second run consists of that quad alone and its
    // index pattern 0, 1, 2, 2, 3, 0 ends the list.
    std::vector<SkeletonQuad> quads(SkeletonMesh::MAX_QUADS_PER_RUN + 1, quadOn(0));
    SkeletonMesh mesh;
    mesh.build(quads, twoPages(), engine::Color3B(), 255);
    ASSERT_EQ(mesh.getRuns().size(), 2u);
    EXPECT_EQ(mesh.getRuns()[0].vertexCount, SkeletonMesh::MAX_QUADS_PER_RUN * 4);
    EXPECT_LE(mesh.getRuns()[0].vertexCount, 65535u);
    EXPECT_EQ(mesh.getIndices().back(), 0) << "the second run starts again at 0";
}

// On premultiplied pages the source factor is ONE where straight pages use the source alpha, since
// the colours already contain it; applying it twice would darken soft edges.
TEST(SkeletonMesh, BlendFunctionsForStraightAndPremultipliedPages) {
    using engine::BlendFunc;
    namespace gl = engine::gl;
    struct Case {
        SlotBlendMode mode;
        bool premultiplied;
        BlendFunc expected;
    };
    for (const Case& c :
         {Case{SlotBlendMode::Normal, false, BlendFunc::ALPHA_NON_PREMULTIPLIED},
          Case{SlotBlendMode::Normal, true, BlendFunc::ALPHA_PREMULTIPLIED},
          Case{SlotBlendMode::Additive, false, BlendFunc::ADDITIVE},
          Case{SlotBlendMode::Additive, true, BlendFunc{gl::ONE, gl::ONE}},
          Case{SlotBlendMode::Multiply, false, BlendFunc{gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA}},
          Case{SlotBlendMode::Screen, true, BlendFunc{gl::ONE, gl::ONE_MINUS_SRC_COLOR}}}) {
        EXPECT_EQ(SkeletonMesh::blendFunc(c.mode, c.premultiplied), c.expected)
            << int(c.mode) << " " << c.premultiplied;
    }
}

} // namespace
