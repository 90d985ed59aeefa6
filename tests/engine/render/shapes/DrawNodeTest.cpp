/*
 * Checks the triangles that a drawing node stores for its shapes, and then how those triangles
 * reach the device. The geometry tests need no scene: they draw into a node and measure
 * getVertices() with boundsOf() for the extent and areaOf() for the covered surface. Neither
 * measure is enough alone, since a shape with holes can have the right bounds and a misplaced one
 * the right area. The later tests run a frame to check batching, tinting and the splitting of
 * large drawings.
 */
#include "engine/render/shapes/DrawNode.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace {

using engine::Color4F;
using engine::DrawNode;
using engine::Vec2;
using engine::Vertex;

// The limits start inverted so that the first vertex replaces all four. For an empty vertex list
// they stay that way, with minX above maxX, and fail any comparison with real bounds.
struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Bounds boundsOf(const std::vector<Vertex>& vertices) {
    Bounds b;
    for (const Vertex& v : vertices) {
        b.minX = std::min(b.minX, v.position.x);
        b.maxX = std::max(b.maxX, v.position.x);
        b.minY = std::min(b.minY, v.position.y);
        b.maxY = std::max(b.maxY, v.position.y);
    }
    return b;
}

// Sums half the absolute cross product of each triangle, so winding does not matter: (0,0), (4,0),
// (0,4) gives |4 * 4 - 0| / 2 = 8. Triangles that overlap are counted once each, not merged.
float areaOf(const std::vector<Vertex>& vertices) {
    float area = 0.0f;
    // Written as i + 2 < size because size is unsigned: size - 2 would wrap round for an empty
    // list. Leftover vertices that make no whole triangle are ignored here; the size % 3 check in
    // the test catches them.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const auto& a = vertices[i].position;
        const auto& b = vertices[i + 1].position;
        const auto& c = vertices[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
    }
    return area;
}

using DrawNodeTest = testsupport::SceneFixture;

TEST_F(DrawNodeTest, ShapesCoverWhatTheyShould) {
    const Color4F red(1, 0, 0, 1);
    // The area tolerance is 1.0 for shapes with round parts, because triangles only approximate a
    // disc, and 0.01 for straight-edged ones.
    struct Case {
        const char* name;
        std::function<void(DrawNode*)> draw;
        Bounds bounds;
        float area;
        float areaTolerance;
    };
    const Vec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Case cases[] = {
        {"solid rect",
         [&](DrawNode* d) {
             d->drawSolidRect({0, 0}, {20, 10}, red);
         },
         {0, 0, 20, 10},
         200,
         0.01f},
        // A capsule: 20 x 6 band plus a disc of radius 3 split over the two ends.
        {"segment",
         [&](DrawNode* d) {
             d->drawSegment({0, 0}, {20, 0}, 3, red);
         },
         {-3, -3, 23, 3},
         20 * 6 + 3.14159f * 9,
         1.0f},
        {"dot",
         [&](DrawNode* d) {
             d->drawDot({5, 5}, 4, red);
         },
         {1, 1, 9, 9},
         3.14159f * 16,
         1.0f},
        // Line width 2: a 2-wide band with square ends.
        {"line",
         [&](DrawNode* d) {
             d->drawLine({0, 0}, {0, 30}, red);
         },
         {-1, 0, 1, 30},
         60,
         0.01f},
        // Each edge reaches one half width past the corners: 4 bands of 12 x 2.
        {"rect outline",
         [&](DrawNode* d) {
             // The bands overlap in a 2 x 2 square at each corner, and areaOf() counts those
             // twice. The expected area is therefore 96, not the 12 * 12 - 8 * 8 = 80 that the
             // outline visibly covers.
             d->drawRect({0, 0}, {10, 10}, red);
         },
         {-1, -1, 11, 11},
         4 * 12 * 2,
         0.01f},
        {"filled polygon",
         [&](DrawNode* d) { d->drawSolidPoly(square, 4, red); },
         {0, 0, 10, 10},
         100,
         0.01f},
        {"triangle",
         [&](DrawNode* d) {
             d->drawTriangle({0, 0}, {4, 0}, {0, 4}, red);
         },
         {0, 0, 4, 4},
         8,
         0.01f},
    };
    for (const Case& c : cases) {
        // A fresh node for each case keeps earlier shapes out of the measurements. The 2.0 is the
        // line width that the line and outline cases depend on.
        DrawNode* node = DrawNode::create(2.0f);
        c.draw(node);
        const Bounds b = boundsOf(node->getVertices());
        EXPECT_NEAR(b.minX, c.bounds.minX, 0.05f) << c.name;
        EXPECT_NEAR(b.minY, c.bounds.minY, 0.05f) << c.name;
        EXPECT_NEAR(b.maxX, c.bounds.maxX, 0.05f) << c.name;
        EXPECT_NEAR(b.maxY, c.bounds.maxY, 0.05f) << c.name;
        EXPECT_NEAR(areaOf(node->getVertices()), c.area, c.areaTolerance) << c.name;
        EXPECT_EQ(node->getVertices().size() % 3, 0u) << c.name;
    }
}

TEST_F(DrawNodeTest, PolygonBorderSitsOnTheEdgesAndClearForgetsAll) {
    const Vec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    DrawNode* node = DrawNode::create();
    // The border is centred on the edges: of its width of 2, one unit lies outside the square,
    // which gives -1 and 11. The fill has alpha 0 and must add no triangles, so each vertex has to
    // carry the border's blue.
    node->drawPolygon(square, 4, Color4F(0, 0, 0, 0), 2.0f, Color4F(0, 0, 1, 1));
    const Bounds b = boundsOf(node->getVertices());
    EXPECT_NEAR(b.minX, -1.0f, 0.05f);
    EXPECT_NEAR(b.maxY, 11.0f, 0.05f);
    for (const Vertex& v : node->getVertices()) {
        EXPECT_EQ(v.color, engine::Color4B(0, 0, 255, 255)); // no transparent fill triangles
    }
    node->clear();
    EXPECT_TRUE(node->getVertices().empty());
    // Degenerate input draws nothing and does not fail.
    node->drawSegment({1, 1}, {5, 5}, 0.0f, Color4F());
    // Two points enclose no area. The null pointer below comes with a count of 3, so checking the
    // count alone would not keep it from being read.
    node->drawPolygon(square, 2, Color4F(), 1.0f, Color4F());
    node->drawPoly(nullptr, 3, true, Color4F());
    EXPECT_TRUE(node->getVertices().empty());
}

TEST_F(DrawNodeTest, DrawsInOneCallTintedByTheNode) {
    engine::Scene* scene = runScene();
    DrawNode* panel = DrawNode::create();
    // The alpha is given as 155 / 255 so that it converts back to exactly 155 in the stored byte
    // colour checked at the end.
    panel->drawSolidRect({0, 0}, {1280, 200}, Color4F(1, 1, 1, 155 / 255.0f));
    DrawNode* dashes = DrawNode::create();
    for (int k = 0; k < 10; ++k) {
        dashes->drawSegment({40.0f * k, 300}, {40.0f * k + 20, 300}, 3, Color4F(1, 1, 1, 1));
    }
    // The opacity must be applied while drawing and not written into the stored vertices, or
    // repeated frames would darken the shape step by step.
    dashes->setOpacity(128);
    scene->addChild(panel);
    scene->addChild(dashes);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u) << "drawing nodes share the white texture and batch";
    EXPECT_EQ(draws[0].count,
              static_cast<int>(panel->getVertices().size() + dashes->getVertices().size()));
    EXPECT_TRUE(draws[0].blend);
    // The stored vertices are untouched by the tint.
    EXPECT_EQ(dashes->getVertices()[0].color.a, 255);
    EXPECT_EQ(panel->getVertices()[0].color.a, 155);
}

TEST_F(DrawNodeTest, HugeDrawingsSplitIntoSeveralCommands) {
    engine::Scene* scene = runScene();
    DrawNode* node = DrawNode::create();
    for (int i = 0; i < 12000; ++i) { // 6 vertices each: 72000, past 16-bit indices
        node->drawSolidRect({0, 0}, {1, 1}, Color4F(1, 0, 0, 1));
    }
    scene->addChild(node);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 2u);
    // Only the sum is checked, which leaves the split point free while still proving that no
    // vertex is lost or drawn twice.
    EXPECT_EQ(draws[0].count + draws[1].count, 72000);
}

} // namespace
