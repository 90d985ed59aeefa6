/*
 * Drives a NatureHandler placed in a running scene and checks the sprites it makes from the nature
 * items of terrain segments. A push adds one group of plants at the new end and a pop takes away
 * the oldest group with its sprites, so the tests read both the group list and the child count to
 * see that the two stay in step. Later tests check where a plant is placed, which slopes stay
 * bare, what happens when a picture is not in the frame cache, and which matrix the fog shader
 * receives when a frame is drawn. A test first calls onStage, since the handler needs a parent
 * scene to be drawn.
 */
#include "stage/NatureHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/base/math/Random.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/CameraFlag.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shaders/GLProgram.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "modules/ArchitectureComponent.h"
#include "stage/SceneryFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::Sprite2D;
using tavelorn::NatureHandler;
using tavelorn::Vec3;

class NatureHandlerTest : public stagetest::SceneryFixture {
protected:
    // Uses EXPECT, because ASSERT works only in functions that return void. A null handler is
    // therefore returned as it is, and the calling test stops on it with its own ASSERT_NE.
    NatureHandler* onStage() {
        NatureHandler* handler = NatureHandler::create();
        EXPECT_NE(handler, nullptr);
        if (handler != nullptr) {
            // Set before the first push, so the placement test can expect the same mask on the
            // plants that push creates.
            handler->setCameraMask(4);
            runScene()->addChild(handler);
        }
        return handler;
    }

    // Group sizes, oldest first, then the number of children: "3 0 | 3".
    static std::string describe(const NatureHandler& handler) {
        std::string text;
        for (const auto& group : handler.getSpriteGroups()) {
            text += std::to_string(group.size()) + " ";
        }
        return text + "| " + std::to_string(handler.getChildrenCount());
    }
};

TEST_F(NatureHandlerTest, PushAddsAGroupPerSegmentWithNaturePopRemovesTheOldest) {
    NatureHandler* handler = onStage();
    ASSERT_NE(handler, nullptr);
    // This segment has items, but under another component type. It shows that a group is added for
    // the nature component and not merely because a segment carries items.
    auto without = std::make_shared<copperleaf::modules::Entity>();
    without->addComponent<copperleaf::modules::ArchitectureComponent>()->items = slope(4);
    struct Step {
        const char* what;
        bool pop;
        std::shared_ptr<copperleaf::modules::Entity> segment;
        std::string after;
    };
    // The steps build on one handler, so their order matters: each expected text includes what
    // earlier steps left. After "3 0 | 3" the first pop takes the three plants and leaves the
    // empty group, "0 | 0"; the second pop takes that group, "| 0".
    const Step steps[] = {
        {"three plants", false, withNature(slope(3)), "3 | 3"},
        {"an empty component", false, withNature({}), "3 0 | 3"},
        {"no nature component", false, without, "3 0 | 3"},
        {"a null segment", false, nullptr, "3 0 | 3"},
        {"pop of the three", true, nullptr, "0 | 0"},
        {"pop of the empty group", true, nullptr, "| 0"},
        {"pop with nothing on stage", true, nullptr, "| 0"},
        {"a slope too steep between two", false,
         withNature({{0, 0, 10}, {5, -1, 60}, {10, -2, 20}}), "2 | 2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.pop) {
            handler->pop();
        } else {
            handler->push(step.segment);
        }
        EXPECT_EQ(describe(*handler), step.after);
        EXPECT_TRUE(handler->getComponents().empty()) << "the groups are the records";
    }
}

TEST_F(NatureHandlerTest, PlantsStandOnTheirItemsTheFirstPictureInFrontAndFullyTilted) {
    NatureHandler* handler = onStage();
    ASSERT_NE(handler, nullptr);
    // Fixed seeds for both random sources, so a draw from either repeats on each run and the
    // checks on variety below do not depend on luck.
    engine::Random::seed(11);
    srand48(11);
    std::vector<Vec3> items;
    for (int i = 0; i < 120; ++i) {
        const float x = 3.0f * static_cast<float>(i);
        // The angles run through -20, -12, -4, 4, 12, 20 and 28 degrees, so both uphill and
        // downhill items occur and none is left out for steepness.
        items.push_back({x, -0.3f * x, static_cast<float>(i % 7) * 8.0f - 20.0f});
    }
    handler->push(withNature(items));
    ASSERT_EQ(handler->getSpriteGroups().size(), 1u);
    const auto& group = handler->getSpriteGroups().front();
    // Has to stop the test on failure: the loop pairs group[i] with items[i], which is right only
    // if no item was skipped.
    ASSERT_EQ(group.size(), items.size()) << "every slope here is below 60 degrees";
    std::set<std::string> seen;
    std::set<float> depths;
    for (size_t i = 0; i < group.size(); ++i) {
        SCOPED_TRACE(i);
        const Sprite2D* plant = group[i].get();
        const Vec3& item = items[i];
        const std::string frame = frameOf(plant);
        seen.insert(frame);
        EXPECT_EQ(plant->getParent(), handler);
        EXPECT_FLOAT_EQ(plant->getPositionX(), item.x);
        // The anchor is the middle of the lower edge, so the plant's foot sits 0.3 below its item.
        // Item 10 is at (30, -9) with angle 4, so its plant stands at (30, -9.3).
        EXPECT_FLOAT_EQ(plant->getPositionY(), item.y - 0.3f);
        EXPECT_EQ(plant->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
        EXPECT_FLOAT_EQ(plant->getScale(), 0.03f);
        EXPECT_EQ(plant->getCameraMask(), 4);
        EXPECT_EQ(plant->getGLProgramState(), handler->getGLProgramState());
        // The first picture is the one kept at depth 0 with a higher local order, and it takes the
        // full angle. For item 10 that is 4 degrees, while another picture gets 2.
        if (frame == NatureHandler::SPRITE_NAMES[0]) {
            EXPECT_FLOAT_EQ(plant->getPositionZ(), 0.0f);
            EXPECT_EQ(plant->getLocalZOrder(), 5);
            EXPECT_FLOAT_EQ(plant->getRotation(), item.z);
        } else {
            EXPECT_GE(plant->getPositionZ(), -0.9f);
            EXPECT_LE(plant->getPositionZ(), -0.5f);
            depths.insert(plant->getPositionZ());
            EXPECT_EQ(plant->getLocalZOrder(), 0);
            EXPECT_FLOAT_EQ(plant->getRotation(), item.z / 2.0f);
        }
    }
    EXPECT_EQ(seen.size(), NatureHandler::SPRITE_NAMES.size()) << "all six pictures are used";
    EXPECT_GT(depths.size(), 10u) << "set back by varying depths";
}

TEST_F(NatureHandlerTest, SlopesOfSixtyDegreesDownhillOrSteeperHoldNoPlant) {
    NatureHandler* handler = onStage();
    ASSERT_NE(handler, nullptr);
    struct Case {
        float r;
        size_t plants;
    };
    for (const Case c :
         {Case{60.0f, 0}, Case{59.9f, 1}, Case{75.0f, 0}, Case{0.0f, 1}, Case{-45.0f, 1}}) {
        SCOPED_TRACE(c.r);
        // The group is added even when the slope keeps it empty, so back() is valid in each case.
        // The pop afterwards leaves the handler empty for the next one.
        handler->push(withNature({{10.0f, -2.0f, c.r}}));
        EXPECT_EQ(handler->getSpriteGroups().back().size(), c.plants);
        handler->pop();
    }
}

TEST_F(NatureHandlerTest, AMissingPictureSkipsItsPlantAndPlacesTheRest) {
    NatureHandler* handler = onStage();
    ASSERT_NE(handler, nullptr);
    engine::SpriteFrameCache::getInstance().removeSpriteFrameByName(NatureHandler::SPRITE_NAMES[2]);
    testsupport::LogCapture log;
    handler->push(withNature(slope(60)));
    const auto& group = handler->getSpriteGroups().back();
    // With six pictures drawn about equally often, one missing picture costs about 10 of 60
    // plants. No seed is set in this test, so the bounds are wide.
    EXPECT_LT(group.size(), 60u);
    EXPECT_GT(group.size(), 30u);
    EXPECT_TRUE(log.contains(NatureHandler::SPRITE_NAMES[2]));
}

TEST_F(NatureHandlerTest, TheFogTakesTheCamerasViewSoPlantsFadeWithTheirDistance) {
    NatureHandler* handler = onStage();
    ASSERT_NE(handler, nullptr);
    handler->push(withNature(slope(5, 0.0f, 0.0f)));
    engine::Camera* camera = engine::Camera::createPerspective(67.0f, 1280.0f / 720.0f, 10, 10000);
    // The camera joins the handler's own scene, and its flag has to match the mask from onStage,
    // or it would draw no plants.
    camera->setCameraFlag(engine::CameraFlag::USER2);
    handler->getParent()->addChild(camera);
    const engine::RenderDevice::Handle program =
        handler->getGLProgramState()->getGLProgram()->getProgram();
    EXPECT_NE(device_->getVertexSource(program).find("v_fog"), std::string::npos);
    for (const float distance : {15.0f, 40.0f}) {
        SCOPED_TRACE(distance);
        camera->setPosition3D(engine::Vec3(10.0f, -2.0f, distance));
        int plants = 0;
        for (const auto& call : drawFrame()) {
            // Counts only draw calls made with the handler's program, so other things drawn in the
            // frame cannot satisfy the check.
            plants += call.program == program ? 1 : 0;
        }
        EXPECT_GT(plants, 0) << "the plants are drawn with the fog program";
        // Batched sprites reach the program in world space: the model-view is the camera's
        // view, so the depth the fog reads is the distance from this camera.
        const std::vector<float> mv = device_->getUniformValue(program, "u_MVMatrix");
        ASSERT_EQ(mv.size(), 16u);
        const engine::Mat4 view = camera->getViewMatrix();
        for (int i = 0; i < 16; ++i) {
            EXPECT_FLOAT_EQ(mv[i], view.m[i]) << i;
        }
        // Element 14 of the column-major matrix is the translation in depth. With the camera at z
        // = 15, a point at z = 0 lies at -15 in view space.
        EXPECT_FLOAT_EQ(mv[14], -distance) << "the surface plane is this deep";
    }
}

} // namespace
