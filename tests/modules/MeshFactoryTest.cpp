/*
 * Checks how an outline of surface points is turned into triangle-strip vertices, for the body
 * mesh and for the layer band along the surface. Sample selection thins the outline, then each
 * chosen sample yields a top and a bottom vertex with matching texture coordinates. The helpers
 * build an outline whose x values encode the sample index, so the tests can read back from the
 * vertices which samples were used.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "modules/ComponentFactory.h"
#include "modules/MeshFactory.h"

namespace copperleaf::modules {
namespace {

using tavelorn::MeshFactory;
using tavelorn::Vec2;

// A descending outline sampled every 0.5 units, like the generator's.
std::shared_ptr<VectorComponent> outlineOf(size_t samples) {
    // Sample i lies at x = 10 + 0.5 × i, so sample 24 is at x = 22. At least one sample is
    // required, since front() and back() on an empty vector are undefined; the empty-outline test
    // therefore builds its component directly.
    auto vector = std::make_shared<VectorComponent>();
    for (size_t i = 0; i < samples; ++i) {
        vector->outline.push_back({10.0f + 0.5f * i, -0.3f * i});
    }
    vector->start = vector->outline.front();
    vector->end = vector->outline.back();
    return vector;
}

// Inverts the x formula of outlineOf() for the first vertex of each pair. The added 0.5 rounds to
// the nearest index, because the cast truncates: x = 15 gives 10.5 and so 10, and a small float
// error below 10 still ends at 10.
std::vector<size_t> pairXsAsIndexes(const std::vector<Vec2>& vertices) {
    std::vector<size_t> indexes;
    for (size_t i = 0; i < vertices.size(); i += 2) {
        indexes.push_back(static_cast<size_t>((vertices[i].x - 10.0f) / 0.5f + 0.5f));
    }
    return indexes;
}

TEST(MeshFactory, SampleSelection) {
    struct Case {
        size_t count;
        size_t stride;
        std::vector<size_t> expected;
    };
    // After index 0, multiples of the stride are taken while they are below count - stride, and
    // the last sample closes the list. For 25 and 8 the limit is 17, so 8 and 16 are taken and 24
    // closes. A single sample must not be listed twice, and zero samples must give an empty list.
    const Case cases[] = {
        {25, 10, {0, 10, 24}},   {21, 10, {0, 10, 20}}, // 10 < 21 - 10
        {20, 10, {0, 19}},                              // 10 is not below 20 - 10
        {25, 8, {0, 8, 16, 24}}, {31, 10, {0, 10, 20, 30}}, {1, 10, {0}}, {0, 10, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeshFactory::selectSamples(c.count, c.stride), c.expected)
            << c.count << " samples, stride " << c.stride;
    }
}

TEST(MeshFactory, BodyStripPairsAndTextureCoordinates) {
    auto vector = outlineOf(25);
    auto mesh = std::make_shared<MeshComponent>();

    // 15.36 divides the positions into texture coordinates and 81.92 is the depth of the strip.
    // With 25 samples the body uses 0, 10 and 24, which makes three pairs and six vertices.
    ComponentFactory::generateMesh(vector, mesh, 15.36f, 15.36f, 81.92f);

    ASSERT_EQ(mesh->vertices.size(), 6u);
    ASSERT_EQ(mesh->texCoords.size(), 6u);
    EXPECT_EQ(pairXsAsIndexes(mesh->vertices), (std::vector<size_t>{0, 10, 24}));
    EXPECT_EQ(mesh->vertices.front(), vector->start);
    for (size_t i = 0; i < mesh->vertices.size(); i += 2) {
        const Vec2 top = mesh->vertices[i];
        const Vec2 bottom = mesh->vertices[i + 1];
        EXPECT_EQ(bottom.x, top.x);
        EXPECT_EQ(bottom.y, top.y - 81.92f);
        EXPECT_FLOAT_EQ(mesh->texCoords[i].x, top.x / 15.36f);
        EXPECT_FLOAT_EQ(mesh->texCoords[i].y, top.y / 15.36f);
        EXPECT_FLOAT_EQ(mesh->texCoords[i + 1].y, bottom.y / 15.36f);
    }
    EXPECT_EQ(mesh->outline, vector->outline);
    EXPECT_EQ(mesh->start, vector->start);
    EXPECT_EQ(mesh->end, vector->end);
}

TEST(MeshFactory, LayerStripBand) {
    auto vector = outlineOf(25);
    auto layer = std::make_shared<MeshLayerComponent>();

    ComponentFactory::generateMeshLayer(vector, layer, 1.28f, 0.64f, -0.64f, 2.56f);

    EXPECT_EQ(pairXsAsIndexes(layer->vertices), (std::vector<size_t>{0, 8, 16, 24}));
    ASSERT_EQ(layer->texCoords.size(), layer->vertices.size());
    for (size_t i = 0; i < layer->vertices.size(); i += 2) {
        // Maps a vertex back to its outline sample: vertex 4 belongs to pair 2, which is sample
        // 16. The band then spans from 0.96 above that surface point to 2.88 below it, 3.84 in
        // all.
        const size_t sample = pairXsAsIndexes(layer->vertices)[i / 2];
        const Vec2 surface = vector->outline[sample];
        EXPECT_FLOAT_EQ(layer->vertices[i].y, surface.y + 0.96f);
        EXPECT_FLOAT_EQ(layer->vertices[i + 1].y, surface.y - 2.88f);
        EXPECT_FLOAT_EQ(layer->texCoords[i].x, surface.x / 1.28f);
        EXPECT_EQ(layer->texCoords[i].y, 0.0f);
        EXPECT_EQ(layer->texCoords[i + 1].y, 1.0f);
    }
    // Unlike the body mesh, the layer takes over only the start and end points, not the outline.
    EXPECT_TRUE(layer->outline.empty());
    EXPECT_EQ(layer->start, vector->start);
    EXPECT_EQ(layer->end, vector->end);
}

TEST(MeshFactory, SecondCallAppendsASecondStrip) {
    auto vector = outlineOf(21);
    auto mesh = std::make_shared<MeshComponent>();
    ComponentFactory::generateMesh(vector, mesh, 15.36f, 15.36f, 81.92f);
    // A copy, not a reference, since the second call changes mesh->vertices. Samples 0, 10 and 20
    // give 6 vertices, so 12 are expected afterwards with the first 6 unchanged. A caller that
    // wants one strip has to pass a fresh component.
    const auto firstStrip = mesh->vertices;
    ComponentFactory::generateMesh(vector, mesh, 15.36f, 15.36f, 81.92f);

    ASSERT_EQ(mesh->vertices.size(), 2 * firstStrip.size());
    EXPECT_TRUE(std::equal(firstStrip.begin(), firstStrip.end(),
                           mesh->vertices.begin() + firstStrip.size()));
    EXPECT_EQ(mesh->texCoords.size(), mesh->vertices.size());
}

TEST(MeshFactory, EmptyOutlineOrMissingComponentAddsNothing) {
    auto empty = std::make_shared<VectorComponent>();
    auto mesh = std::make_shared<MeshComponent>();
    ComponentFactory::generateMesh(empty, mesh, 15.36f, 15.36f, 81.92f);
    EXPECT_TRUE(mesh->vertices.empty());
    ComponentFactory::generateMesh(nullptr, mesh, 15.36f, 15.36f, 81.92f);
    // A null layer leaves nothing to inspect; the call only has to return without touching it.
    ComponentFactory::generateMeshLayer(outlineOf(25), nullptr, 1.28f, 0.64f, -0.64f, 2.56f);
    EXPECT_TRUE(mesh->vertices.empty());
}

} // namespace
} // namespace copperleaf::modules
