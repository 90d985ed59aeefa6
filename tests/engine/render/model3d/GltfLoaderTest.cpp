#include "engine/render/model3d/GltfLoader.h"

#include <gtest/gtest.h>

#include "engine/render/model3d/GlbFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::GltfLoader;
using engine::ModelData;
using rendertest::GlbFixture;

TEST(GltfLoader, ReadsMeshesNodesMaterialsAndAnimations) {
    const auto model = GltfLoader::load(GlbFixture().build(), "fixture.glb");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->nodes.size(), 2u);
    EXPECT_EQ(model->roots, std::vector<int>{0});
    EXPECT_EQ(model->order, (std::vector<int>{0, 1}));
    EXPECT_EQ(model->nodes[1].parent, 0);
    EXPECT_EQ(model->nodes[1].name, "lid");
    EXPECT_EQ(model->nodes[0].translation, engine::Vec3(10, 0, 0));

    ASSERT_EQ(model->meshes.size(), 1u);
    ASSERT_EQ(model->meshes[0].primitives.size(), 1u);
    const ModelData::Primitive& triangle = model->meshes[0].primitives[0];
    EXPECT_EQ(triangle.vertexCount(), 3u);
    EXPECT_EQ(triangle.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(triangle.normals.size(), 9u);
    EXPECT_EQ(triangle.texCoords.size(), 6u);
    EXPECT_FLOAT_EQ(triangle.positions[7], 2.0f);

    ASSERT_EQ(model->materials.size(), 1u);
    EXPECT_EQ(model->materials[0].image, 0);
    EXPECT_FLOAT_EQ(model->materials[0].baseColor[1], 0.5f);
    ASSERT_EQ(model->images.size(), 1u);
    EXPECT_EQ(std::string(model->images[0].encoded.begin(), model->images[0].encoded.end()),
              "PNGDATA!");

    // The rest pose puts the triangle under the root's translation.
    EXPECT_EQ(model->boundsMin, engine::Vec3(10, 0, 0));
    EXPECT_EQ(model->boundsMax, engine::Vec3(11, 2, 0));

    ASSERT_EQ(model->animations.size(), 1u);
    EXPECT_EQ(model->animations[0].name, "open");
    EXPECT_FLOAT_EQ(model->animations[0].duration, 1.0f);
    EXPECT_EQ(model->animations[0].channels.size(), 2u);
}

struct BrokenCase {
    const char* name;
    const char* from;
    const char* to;
    const char* log;
};

class BrokenModel : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenModel, IsRefusedWithALogLine) {
    const BrokenCase& c = GetParam();
    GlbFixture fixture;
    ASSERT_TRUE(fixture.replace(c.from, c.to)) << c.from;
    testsupport::LogCapture logs;
    EXPECT_FALSE(GltfLoader::load(fixture.build(), "broken.glb"));
    EXPECT_TRUE(logs.contains(c.log))
        << "missing log: " << c.log << testing::PrintToString(logs.lines());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenModel,
    testing::Values(
        BrokenCase{"CountPastTheView", R"("count":3,"type":"VEC3",)",
                   R"("count":300,"type":"VEC3",)", "runs past the end of its buffer view"},
        BrokenCase{"ViewPastTheBuffer", R"("byteOffset":0,"byteLength":36})",
                   R"("byteOffset":170,"byteLength":36})", "lies outside the file's buffers"},
        BrokenCase{"HugeCount", R"("count":3,"type":"VEC3",)",
                   R"("count":4294967295,"type":"VEC3",)", "elements, more than"},
        BrokenCase{"BadStride", R"("byteOffset":0,"byteLength":36})",
                   R"("byteOffset":0,"byteLength":36,"byteStride":8})", "byte stride of 8"},
        BrokenCase{"IndexPastVertices", R"("byteOffset":96,"byteLength":6})",
                   R"("byteOffset":80,"byteLength":6})", "index 16256 past the 3 vertices"},
        BrokenCase{"NotTriangles", R"("indices":3,)", R"("indices":3,"mode":1,)",
                   "only triangle lists"},
        BrokenCase{"ChildTwice", R"("children":[1])", R"("children":[1,1])", "bad child 1"},
        BrokenCase{"SelfChild", R"("children":[1])", R"("children":[0])", "bad child 0"},
        BrokenCase{"Cycle", R"("name":"lid","mesh":0,)", R"("name":"lid","mesh":0,"children":[0],)",
                   "is not a top node"},
        BrokenCase{"ChildOutOfRange", R"("children":[1])", R"("children":[9])", "bad child 9"},
        BrokenCase{"InfiniteTranslation", R"("translation":[10,0,0])",
                   R"("translation":[1e39,0,0])", "not finite"},
        BrokenCase{"ExternalBuffer", R"("buffers":[{"byteLength":176}])",
                   R"("buffers":[{"byteLength":176},{"byteLength":4,"uri":"../../etc/passwd"}])",
                   "File not found : ../../etc/passwd"},
        BrokenCase{"BadJson", R"("asset":)", R"("asset")", "cannot be read"}),
    [](const testing::TestParamInfo<BrokenCase>& testCase) { return testCase.param.name; });

TEST(GltfLoader, DropsUnusablePartsButKeepsTheModel) {
    struct Case {
        const char* from;
        const char* to;
        const char* log;
    };
    const Case cases[] = {
        {R"("path":"rotation")", R"("path":"weights")", "channel of 'weights' skipped"},
        {R"("output":5,"interpolation":"LINEAR")", R"("output":5,"interpolation":"CUBICSPLINE")",
         "2 keys and 6 values skipped"},
        {R"("target":{"node":1,"path":"rotation"})", R"("target":{"node":7,"path":"rotation"})",
         "channel for a missing node"},
        {R"("TEXCOORD_0":2)", R"("TEXCOORD_0":1)", "unusable texture coordinates"},
    };
    for (const Case& c : cases) {
        GlbFixture fixture;
        ASSERT_TRUE(fixture.replace(c.from, c.to)) << c.from;
        testsupport::LogCapture logs;
        const auto model = GltfLoader::load(fixture.build(), "partial.glb");
        ASSERT_TRUE(model) << c.from;
        EXPECT_TRUE(logs.contains(c.log)) << c.log << testing::PrintToString(logs.lines());
    }
}

TEST(GltfLoader, RefusesTruncatedAndForeignBytes) {
    const std::vector<uint8_t> good = GlbFixture().build();
    testsupport::LogCapture logs;
    for (size_t length : {size_t(0), size_t(11), size_t(20), good.size() / 2, good.size() - 1}) {
        EXPECT_FALSE(GltfLoader::load({good.begin(), good.begin() + length}, "cut.glb")) << length;
    }
    EXPECT_FALSE(GltfLoader::load(std::vector<uint8_t>(64, 'x'), "foreign.glb"));
    EXPECT_TRUE(logs.contains("foreign.glb: not a glTF binary file"));
}

} // namespace
