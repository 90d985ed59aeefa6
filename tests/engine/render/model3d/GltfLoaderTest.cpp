/*
 * Runs GltfLoader over glTF binaries built in memory and checks both the resulting ModelData and
 * the log. Most tests follow one path: make a fresh GlbFixture, change its JSON or add accessors,
 * start a LogCapture, load the built bytes, then look for a log fragment. They separate two
 * outcomes: damage that makes the loader return no model, and damage that costs only a channel, an
 * attribute or a skin. For skins, the model's rest bounds show which transform was applied to the
 * triangle.
 */
#include "engine/render/model3d/GltfLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    // Parents come before their children in this order: root 0, then lid 1.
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
    // Index 7 is the y of vertex 2, since positions are packed as three floats per vertex.
    EXPECT_FLOAT_EQ(triangle.positions[7], 2.0f);

    ASSERT_EQ(model->materials.size(), 1u);
    EXPECT_EQ(model->materials[0].image, 0);
    EXPECT_FLOAT_EQ(model->materials[0].baseColor[1], 0.5f);
    ASSERT_EQ(model->images.size(), 1u);
    // The image keeps its encoded bytes as stored. The placeholder is not a real PNG, so loading
    // must not depend on decoding it.
    EXPECT_EQ(std::string(model->images[0].encoded.begin(), model->images[0].encoded.end()),
              "PNGDATA!");

    // The rest pose puts the triangle under the root's translation.
    EXPECT_EQ(model->boundsMin, engine::Vec3(10, 0, 0));
    // The triangle spans (0, 0, 0) to (1, 2, 0) and the root adds 10 to x.
    EXPECT_EQ(model->boundsMax, engine::Vec3(11, 2, 0));

    ASSERT_EQ(model->animations.size(), 1u);
    EXPECT_EQ(model->animations[0].name, "open");
    EXPECT_FLOAT_EQ(model->animations[0].duration, 1.0f);
    EXPECT_EQ(model->animations[0].channels.size(), 2u);
}

// One edit of the fixture's JSON, from one text to another, with a fragment of the log line it
// must cause. The name becomes part of the test's name, so it must be unique and hold only
// characters GoogleTest accepts.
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
    // Fails when the text is no longer in the fixture's JSON; otherwise the case would load an
    // undamaged model.
    ASSERT_TRUE(fixture.replace(c.from, c.to)) << c.from;
    testsupport::LogCapture logs;
    EXPECT_FALSE(GltfLoader::load(fixture.build(), "broken.glb"));
    EXPECT_TRUE(logs.contains(c.log))
        << "missing log: " << c.log << testing::PrintToString(logs.lines());
}

// Each edit hits the first match only, so the count and view cases change the positions. A view at
// 170 with 36 bytes ends at 206, past the 176 byte buffer, and a stride of 8 is less than the 12
// bytes of a float VEC3. IndexPastVertices moves the index view onto the texture coordinates at
// byte 80, where the float 1.0 reads as the shorts 0 and 16256. In Cycle the lid takes the root as
// its child, so the scene's root has a parent. 1e39 is beyond the range of a float.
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
    // CUBICSPLINE needs three values per key, so 2 keys would need 6 and 2 VEC3 elements are too
    // few: counted in floats, 18 against the 6 present. Accessor 1 holds the VEC3 normals, which
    // do not fit texture coordinates; accessor 2 is VEC2, which does not fit colours; accessor 42
    // does not exist.
    const Case cases[] = {
        {R"("path":"rotation")", R"("path":"weights")", "channel of 'weights' skipped"},
        {R"("output":5,"interpolation":"LINEAR")", R"("output":5,"interpolation":"CUBICSPLINE")",
         "2 keys and 6 values skipped"},
        {R"("target":{"node":1,"path":"rotation"})", R"("target":{"node":7,"path":"rotation"})",
         "channel for a missing node"},
        {R"("TEXCOORD_0":2)", R"("TEXCOORD_0":1)", "unusable texture coordinates"},
        {R"("TEXCOORD_0":2)", R"("TEXCOORD_0":2,"COLOR_0":2)", "unusable vertex colours"},
        {R"("TEXCOORD_0":2)", R"("TEXCOORD_0":2,"COLOR_0":42)", "unusable vertex colours"},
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

TEST(GltfLoader, ReadsVertexColoursOfEveryStorage) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        void (*add)(GlbFixture&);
        std::vector<float> colors;
    };
    // Whatever the storage, the loader yields four floats per vertex, so three vertices give 12.
    // VEC3 sources get an alpha of 1. Out-of-range floats are clamped, 2 to 1 and -1 to 0, and
    // integers are divided by their maximum: 51 / 255 and 13107 / 65535 are both 0.2.
    const Case cases[] = {
        {"float rgb",
         [](GlbFixture& f) {
             f.addColors<float>({1, 0, 0, 0, 1, 0, 0, 0, 0.5f}, 5126, "VEC3");
         },
         {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0.5f, 1}},
        {"float rgba, clamped",
         [](GlbFixture& f) {
             f.addColors<float>({1, 0.5f, 0, 0.25f, 2, -1, 0, 1, 0, 0, 1, 0}, 5126, "VEC4");
         },
         {1, 0.5f, 0, 0.25f, 1, 0, 0, 1, 0, 0, 1, 0}},
        {"unsigned bytes",
         [](GlbFixture& f) {
             f.addColors<uint8_t>({255, 0, 0, 255, 0, 255, 0, 51, 0, 0, 255, 0}, 5121, "VEC4");
         },
         {1, 0, 0, 1, 0, 1, 0, 0.2f, 0, 0, 1, 0}},
        {"unsigned shorts",
         [](GlbFixture& f) {
             f.addColors<uint16_t>({65535, 0, 0, 0, 65535, 0, 0, 0, 13107}, 5123, "VEC3");
         },
         {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0.2f, 1}},
    };
    for (const Case& c : cases) {
        GlbFixture fixture;
        c.add(fixture);
        const auto model = GltfLoader::load(fixture.build(), "colours.glb");
        ASSERT_TRUE(model) << c.name;
        const std::vector<float>& colors = model->meshes[0].primitives[0].colors;
        // Stops here on a size mismatch, as the loop below indexes both arrays by the same i.
        ASSERT_EQ(colors.size(), c.colors.size()) << c.name;
        for (size_t i = 0; i < colors.size(); ++i) {
            EXPECT_FLOAT_EQ(colors[i], c.colors[i]) << c.name << " component " << i;
        }
    }
}

TEST(GltfLoader, SkinnedMeshRestsWhereItsJointsHoldIt) {
    GlbFixture fixture;
    fixture.addSkin();
    const auto model = GltfLoader::load(fixture.build(), "skinned.glb");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0].joints, (std::vector<int>{0, 2}));
    // The bone rests at (10, 0, 0) + (0, 2, 0) = (10, 2, 0), so its inverse bind matrix moves by
    // the negative of that.
    EXPECT_EQ(model->skins[0].inverseBind[1], engine::Mat4::translation({-10, -2, 0}));
    EXPECT_EQ(model->nodes[1].skin, 0);
    const ModelData::Primitive& triangle = model->meshes[0].primitives[0];
    // These are positions in the skin's joint list, not node numbers: the 1 for vertex 2 means the
    // second joint, node 2. The file stores them as bytes and the model widens them to 16 bits.
    EXPECT_EQ(triangle.joints, (std::vector<uint16_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(triangle.weights.size(), 12u);
    // Bound where they rest, the joints leave the triangle at its own positions: neither the
    // root's move nor the lid's scale applies.
    EXPECT_EQ(model->boundsMin, engine::Vec3(0, 0, 0));
    EXPECT_EQ(model->boundsMax, engine::Vec3(1, 2, 0));
}

TEST(GltfLoader, BrokenSkinsLeaveTheMeshUnbent) {
    struct Case {
        const char* from;
        const char* to;
        const char* log;
    };
    // The numbers rely on addSkin being the first to add accessors: 7 is the joints, 8 the
    // weights, 9 the inverse bind matrices. The case with a single joint also drops the matrices,
    // because two matrices for one joint would be a different error; what is left is vertex 2
    // naming joint 1. Accessor 7 holds bytes not marked as normalized, so it cannot serve as
    // weights.
    const Case cases[] = {
        {R"("joints":[0,2])", R"("joints":[0,9])", "skin 0 names a missing node 9"},
        {R"("joints":[0,2])", R"("joints":[0,2,1])", "2 inverse bind matrices for 3 joints"},
        {R"("joints":[0,2],"inverseBindMatrices":9)", R"("joints":[0])",
         "node 1's mesh names joints its skin 0 does not have"},
        {R"("joints":[0,2])", R"("joints":[])", "skin 0 has 0 joints"},
        {R"("skin":0)", R"("skin":4)", "node 1 refers to a missing skin 4"},
        {R"("WEIGHTS_0":8)", R"("WEIGHTS_0":7)", "WEIGHTS_0 stores integers that are not"},
        {R"("JOINTS_0":7)", R"("JOINTS_0":8)", "JOINTS_0 have component type 5126"},
        {R"("JOINTS_0":7,)", "", "unusable joints or weights dropped"},
        {R"("inverseBindMatrices":9)", R"("inverseBindMatrices":8)",
         "inverse bind matrices has 4 components per element, expected 16"},
    };
    for (const Case& c : cases) {
        GlbFixture fixture;
        // Has to come before the edit, whose text exists only once the skin has been added.
        fixture.addSkin();
        ASSERT_TRUE(fixture.replace(c.from, c.to)) << c.from;
        testsupport::LogCapture logs;
        const auto model = GltfLoader::load(fixture.build(), "badskin.glb");
        ASSERT_TRUE(model) << c.to;
        EXPECT_TRUE(logs.contains(c.log)) << c.log << testing::PrintToString(logs.lines());
        // Drawn by the lid's own transform: the root's move and the lid's scale of 3.
        EXPECT_EQ(model->boundsMin, engine::Vec3(10, 0, 0)) << c.to;
        // x is 10 + 3 * 1 = 13 and y is 3 * 2 = 6. A skin still in use would give (1, 2, 0)
        // instead.
        EXPECT_EQ(model->boundsMax, engine::Vec3(13, 6, 0)) << c.to;
    }
}

TEST(GltfLoader, UnusableSkinDataIsRefused) {
    // Weights no joint holds, and a projective bind matrix, in place of the good ones.
    struct Case {
        const char* attribute;
        std::vector<float> values;
        const char* accessor;
        const char* log;
    };
    // The first case leaves vertex 2 with four zero weights. In the second, matrices are stored
    // column by column, so the 1 in fourth place of the second matrix lies in the bottom row,
    // which must be 0, 0, 0, 1 for an affine transform.
    const Case cases[] = {
        {R"("WEIGHTS_0":8)",
         {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         R"("componentType":5126,"count":3,"type":"VEC4")",
         "unusable joints or weights"},
        {R"("inverseBindMatrices":9)",
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
          1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         R"("componentType":5126,"count":2,"type":"MAT4")",
         "bind matrix that is not affine"},
    };
    for (const Case& c : cases) {
        GlbFixture fixture;
        fixture.addSkin();
        // Becomes accessor 10, after the fixture's own seven and the skin's three.
        const int replacement = fixture.addAccessor<float>(c.values, c.accessor);
        std::string to = c.attribute;
        // Swaps only the last digit, the accessor index, and leaves the 0 in WEIGHTS_0 alone. This
        // works while the index in the attribute text is a single digit.
        to.replace(to.find_last_of("0123456789"), 1, std::to_string(replacement));
        ASSERT_TRUE(fixture.replace(c.attribute, to));
        testsupport::LogCapture logs;
        const auto model = GltfLoader::load(fixture.build(), "badskin.glb");
        ASSERT_TRUE(model) << c.log;
        EXPECT_TRUE(logs.contains(c.log)) << c.log << testing::PrintToString(logs.lines());
        EXPECT_EQ(model->boundsMax, engine::Vec3(13, 6, 0)) << c.log;
    }
}

TEST(GltfLoader, FeaturesNotDrawnAreLoggedOncePerModel) {
    struct Case {
        const char* to;
        const char* log;
    };
    // Each replacement closes the first primitive and adds more, so that at least two primitives
    // of the mesh use the same feature. A message logged per primitive would then appear more than
    // once.
    const Case cases[] = {
        {R"("indices":3,"targets":[{"POSITION":1}],"material":0},)"
         R"({"attributes":{"POSITION":0},"indices":3,"targets":[{"POSITION":1}]}]}],)",
         "morph.glb: morph targets are not drawn"},
        {R"("indices":3,"material":0},{"attributes":{"POSITION":0,"JOINTS_1":3},"indices":3},)"
         R"({"attributes":{"POSITION":0,"JOINTS_1":3},"indices":3}]}],)",
         "morph.glb: joints past the first four of a vertex are not drawn"},
    };
    for (const Case& c : cases) {
        GlbFixture fixture;
        ASSERT_TRUE(fixture.replace(R"("indices":3,"material":0}]}],)", c.to));
        testsupport::LogCapture logs;
        const auto model = GltfLoader::load(fixture.build(), "morph.glb");
        ASSERT_TRUE(model) << c.log;
        // Confirms that the extra primitives were loaded; with fewer than two, a count of one
        // would prove nothing.
        EXPECT_GE(model->meshes[0].primitives.size(), 2u);
        const std::vector<std::string> lines = logs.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.find(c.log) != std::string::npos;
                                }),
                  1)
            << c.log << testing::PrintToString(lines);
    }
}

TEST(GltfLoader, RefusesTruncatedAndForeignBytes) {
    const std::vector<uint8_t> good = GlbFixture().build();
    testsupport::LogCapture logs;
    // The header takes 12 bytes and a chunk header 8, so 11 cuts into the file header and 20 ends
    // just before the JSON text. The last length drops a single byte, leaving the file shorter
    // than the total its header states.
    for (size_t length : {size_t(0), size_t(11), size_t(20), good.size() / 2, good.size() - 1}) {
        EXPECT_FALSE(GltfLoader::load({good.begin(), good.begin() + length}, "cut.glb")) << length;
    }
    EXPECT_FALSE(GltfLoader::load(std::vector<uint8_t>(64, 'x'), "foreign.glb"));
    EXPECT_TRUE(logs.contains("foreign.glb: not a glTF binary file"));
}

} // namespace
