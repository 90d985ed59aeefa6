/*
 * Runs the skeleton node inside the real scene loop, from files on disk to recorded draw calls.
 * Each test creates a node from the fixture's files; those about frames or drawing put it in a
 * running scene and let the Director run headless frames, while the others call the node directly.
 * What was drawn is read back from the recording device and filtered by the node that owns each
 * call. The Director, the renderer and the texture cache are shared by the whole process, so the
 * fixture resets or replaces them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkeletonFixtures.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/CameraFlag.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/Texture2D.h"
#include "engine/render/textures/TextureCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::SkeletonNode;

constexpr float TOLERANCE = 1e-4f;

// Each test gets a clean Director drawing through a fresh recording device, and a folder of its
// own holding the fixture's skeleton, atlas and page picture.
class SkeletonNodeTest : public ::testing::Test {
protected:
    // The raw device pointer is taken before the move, because the renderer owns the device
    // afterwards. The picture is 64 x 64 RGBA to match the page size given in the atlas.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        auto device = std::make_unique<engine::RecordingDevice>();
        device_ = device.get();
        engine::Renderer::getInstance()->setDevice(std::move(device));
        write("test.json", skeletontest::kSkeleton);
        write("test.atlas", skeletontest::kAtlas);
        std::vector<uint8_t> pixels(64 * 64 * 4, 200);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), 64, 64));
        ASSERT_TRUE(engine::FileUtils::getInstance().writeDataToFile(image.encodePng(),
                                                                     folder_.file("test.png")));
    }

    // Clears the running scene first and the cached textures after it, so that neither carries
    // over into the next test.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance().removeAllTextures();
    }

    // A failed ASSERT leaves just this helper, not the test that called it, though the test is
    // still marked as failed.
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(text, folder_.file(name)));
    }

    SkeletonNode* createNode(float scale = 1.0f) {
        return SkeletonNode::createWithJsonFile(folder_.file("test.json"),
                                                folder_.file("test.atlas"), scale);
    }

    engine::Scene* runScene(engine::Node* child) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(child);
        engine::Director::getInstance()->runWithScene(scene);
        return scene;
    }

    // Runs one frame and returns the calls this node made in it. The frame also advances
    // animations. The calls are copied, so an earlier result stays usable after the next call has
    // cleared the device's list.
    std::vector<engine::RecordingDevice::DrawCall> drawsOf(const engine::Node* node) {
        device_->clearDrawCalls();
        engine::Director::getInstance()->runHeadless(1);
        std::vector<engine::RecordingDevice::DrawCall> calls;
        for (const auto& call : device_->getDrawCalls()) {
            if (call.owner == node) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // Not owned: valid as long as the renderer keeps the device from SetUp.
    engine::RecordingDevice* device_ = nullptr;
    testsupport::TempFolder folder_;
};

TEST_F(SkeletonNodeTest, ReadsItsFilesAndFindsPagesBesideTheAtlas) {
    SkeletonNode* node = createNode(0.004f);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getScale(), 0.004f);
    EXPECT_EQ(node->getScaleY(), 0.004f);
    ASSERT_EQ(node->getSkeleton().getData().pages.size(), 1u);
    // The atlas names its page as plain test.png; the path is joined with the folder the atlas was
    // read from.
    EXPECT_EQ(node->getSkeleton().getData().pages[0].path, folder_.file("test.png"));
    EXPECT_EQ(node->getAttachmentName("hand"), "hand");
}

TEST_F(SkeletonNodeTest, MissingOrBrokenFilesGiveNull) {
    testsupport::LogCapture log;
    EXPECT_EQ(
        SkeletonNode::createWithJsonFile(folder_.file("nope.json"), folder_.file("test.atlas")),
        nullptr);
    EXPECT_TRUE(log.contains("cannot find"));
    write("broken.json", "{\"bones\": [");
    EXPECT_EQ(
        SkeletonNode::createWithJsonFile(folder_.file("broken.json"), folder_.file("test.atlas")),
        nullptr);
    EXPECT_EQ(SkeletonNode::createWithData(nullptr), nullptr);
}

// The hip starts at y 10 and lift adds 10 over one second, so 30 frames, half a second, bring it
// to 15. The tolerance is wider here because the time is a sum of frame steps.
TEST_F(SkeletonNodeTest, UpdatesEveryFrameUntilPaused) {
    SkeletonNode* node = createNode();
    runScene(node);
    ASSERT_TRUE(node->setAnimation(0, "lift", false));
    engine::Director::getInstance()->runHeadless(30);
    const float lifted = node->getSkeleton().findBone("hip")->y;
    EXPECT_NEAR(lifted, 10.0f + 5.0f, 0.01f) << "half a second of frames";
    node->pause();
    engine::Director::getInstance()->runHeadless(30);
    EXPECT_EQ(node->getSkeleton().findBone("hip")->y, lifted);
}

// The stepped key holds (0, 0) until time 1 and then jumps to (10, 20). With time scale 0 an
// update of a whole second still applies the pose at time 0, so y stays 10. At normal speed it
// reaches the key and y becomes 10 + 20 = 30, and the pose remains although the track is empty.
TEST_F(SkeletonNodeTest, UpdateZeroAppliesWithoutAdvancing) {
    SkeletonNode* node = createNode();
    node->setAnimation(0, "steps", false);
    node->setTimeScale(0.0f);
    node->update(1.0f);
    EXPECT_NEAR(node->getSkeleton().findBone("hip")->y, 10.0f, TOLERANCE);
    node->setTimeScale(1.0f);
    node->update(1.0f);
    node->update(0.0f);
    EXPECT_NEAR(node->getSkeleton().findBone("hip")->y, 30.0f, TOLERANCE);
    EXPECT_EQ(node->getCurrent(0), nullptr) << "the one-shot played out and let go";
}

TEST_F(SkeletonNodeTest, AttachmentsByNameOrNull) {
    testsupport::LogCapture log;
    SkeletonNode* node = createNode();
    EXPECT_TRUE(node->setAttachment("hat", "hat_blue"));
    EXPECT_EQ(node->getAttachmentName("hat"), "hat_blue");
    EXPECT_TRUE(node->setAttachment("hat", nullptr));
    EXPECT_EQ(node->getAttachmentName("hat"), "");
    // There is no slot called head. Setting it reports false and asking for its attachment gives
    // an empty name, so neither call needs the slot to exist.
    EXPECT_FALSE(node->setAttachment("head", "hat_blue"));
    EXPECT_EQ(node->getAttachmentName("head"), "");
    node->setAttachment("hand", "glove");
    // The setup pose also restores attachments, so glove gives way to the hand named in the
    // skeleton file.
    node->setToSetupPose();
    EXPECT_EQ(node->getAttachmentName("hand"), "hand");
}

// The body covers y 5..15 around the hip at 10. The hand sits 5 along the upright arm at (5, 15)
// and, turned by 90 degrees, covers x 4..6 and y 13..17. Scaled by 2 and moved by (100, 50), the
// joint box is x 80..120 and y 60..84.
TEST_F(SkeletonNodeTest, BoundingBoxIsInTheParentsSpace) {
    SkeletonNode* node = createNode(2.0f);
    node->setPosition(100.0f, 50.0f);
    // In skeleton space the pictures span x -10..10 and y 5..17.
    engine::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 80.0f, TOLERANCE);
    EXPECT_NEAR(box.getMaxX(), 120.0f, TOLERANCE);
    EXPECT_NEAR(box.getMinY(), 60.0f, TOLERANCE);
    EXPECT_NEAR(box.getMaxY(), 84.0f, TOLERANCE);

    node->setScale(-2.0f, 2.0f); // mirrored: the same box, the figure is symmetric around x = 0
    box = node->getBoundingBox();
    // A negative scale swaps left and right, so the box has to be built from the smallest and
    // largest corners for its width to stay positive.
    EXPECT_NEAR(box.getMinX(), 80.0f, TOLERANCE);
    EXPECT_NEAR(box.size.width, 40.0f, TOLERANCE);

    node->setAttachment("body", "");
    node->setAttachment("hand", "");
    // The hat slot is empty in the setup pose, so no picture is left, and the box has zero size at
    // the node's position.
    EXPECT_EQ(node->getBoundingBox(), engine::Rect(100.0f, 50.0f, 0.0f, 0.0f));
}

// Each condition that hides the node is undone before the next one is tried. Otherwise a later
// check could pass because of an earlier condition.
TEST_F(SkeletonNodeTest, DrawsThroughThePageTexturesForItsCamerasOnly) {
    SkeletonNode* node = createNode();
    node->setPosition(640.0f, 360.0f);
    runScene(node);
    const auto calls = drawsOf(node);
    ASSERT_EQ(calls.size(), 1u) << "one page, one blend mode: one batch";
    EXPECT_EQ(device_->getTextureWidth(calls[0].texture), 64) << "the page loaded from disk";
    // The count is in indices, six for each quad.
    EXPECT_EQ(calls[0].count, 12) << "body and hand: two quads";
    EXPECT_EQ(calls[0].blendFunc, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);

    node->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1));
    EXPECT_TRUE(drawsOf(node).empty()) << "the default camera is not in the mask";
    node->setCameraMask(engine::Node::DEFAULT_CAMERA_MASK);
    node->setVisible(false);
    EXPECT_TRUE(drawsOf(node).empty());
    node->setVisible(true);
    node->setPosition(-5000.0f, 360.0f);
    EXPECT_TRUE(drawsOf(node).empty()) << "off screen";
}

TEST_F(SkeletonNodeTest, PageResolverDecidesTheTexture) {
    auto* texture = new engine::Texture2D();
    const std::vector<uint8_t> white(4, 255);
    ASSERT_TRUE(texture->initWithData(white.data(), 1, 1));
    std::vector<std::string> asked;
    SkeletonNode* node = createNode();
    node->setPosition(640.0f, 360.0f);
    // The resolver captures locals of this test by reference, so it must not be called after they
    // are gone.
    node->setPageTextureResolver([&](const engine::AtlasPage& page) {
        asked.push_back(page.name);
        return texture;
    });
    runScene(node);
    auto calls = drawsOf(node);
    // A second frame, drawn just to show that the resolver is not asked again.
    drawsOf(node);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, texture->getName());
    EXPECT_EQ(asked, std::vector<std::string>{"test.png"}) << "asked once, then kept";

    // Setting a new resolver also drops the textures kept from the old one; otherwise the node
    // would go on drawing with the first texture.
    node->setPageTextureResolver([](const engine::AtlasPage&) { return nullptr; });
    EXPECT_TRUE(drawsOf(node).empty()) << "a page without a texture draws nothing";
    // Gives up the test's own reference from new, once the node no longer draws with the texture.
    texture->release();
}

} // namespace
