// Pictures of the pick-ups as the run's world camera sees them, drawn through OpenGL ES on
// Mesa's software renderer with the game's models, sheet and sparks: a row of coins and an
// adrenaline hand in its halo with one coin just collected and its burst flying, and the
// treasure chest in its halo. Written to the build tree's scene_review/ for people to look at;
// the checks look only at what a wrong drawing gets wrong (sparks where the coin was, the
// halo around the chest, sky elsewhere). Skipped where no software OpenGL ES is installed.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CollectiblesFixture.h"
#include "app/events/GameEventBus.h"
#include "app/events/ThunderCollectedEvent.h"
#include "engine/base/scene/Director.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/device/gl/EglOffscreenContext.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/CameraFlag.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shapes/LayerGradient.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/Image.h"
#include "hero/gameobjects/GameObject.h"
#include "modules/CollectibleComponent.h"
#include "modules/Entity.h"
#include "stage/CollectibleNodes.h"

namespace collectiblestest {
namespace {

using engine::Color4B;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// The run's world camera: 67 degrees, 15 units from the terrain's plane.
constexpr float FIELD_OF_VIEW = 67.0f;
constexpr float CAMERA_DISTANCE = 15.0f;
const auto world_flag = engine::CameraFlag::USER2;

std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

class CollectiblesPictureTest : public CollectiblesFixture {
protected:
    void SetUp() override {
        // Made once and never destroyed, as in the other picture tests: tearing it down at exit
        // unloads Mesa's driver, whose leftovers the leak checker would blame on us.
        static std::string whyNot;
        static engine::EglOffscreenContext* context =
            engine::EglOffscreenContext::create(WIDTH, HEIGHT, &whyNot).release();
        if (context == nullptr) {
            GTEST_SKIP() << "no software OpenGL ES here (Mesa EGL surfaceless: " << whyNot
                         << "); scripts/setup.sh installs it";
        }
        context->makeCurrent();
        CollectiblesFixture::SetUp();
        director()->setFrameSize(WIDTH, HEIGHT);
        director()->setDesignResolutionSize(WIDTH, HEIGHT);
        engine::Renderer::getInstance()->setDevice(context->createDevice());
        device_ = nullptr;
        gl_ = true;
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.addSearchPath(TAVELORN_ASSET_DIR "/common/shaders");
        files.addSearchPath(TAVELORN_ASSET_DIR "/common/sheets");
        // The game's halo, not the fixture's plain one.
        engine::SpriteFrameCache::getInstance().removeSpriteFrameByName("sunray.png");
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
            "gameplay_sheets_0.plist"));

        engine::Camera* skyCamera = engine::Camera::createOrthographic(WIDTH, HEIGHT, 0, 5000);
        skyCamera->setCameraFlag(engine::CameraFlag::USER1);
        engine::LayerGradient* sky =
            engine::LayerGradient::create(Color4B(44, 160, 195, 255), Color4B(253, 253, 231, 255));
        sky->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1));
        skyCamera->addChild(sky);
        scene_->addChild(skyCamera);
        handler_->setCameraMask(static_cast<unsigned short>(world_flag));
        world_camera_ = engine::Camera::createPerspective(
            FIELD_OF_VIEW, static_cast<float>(WIDTH) / HEIGHT, 10, 10000);
        world_camera_->setCameraFlag(world_flag);
        world_camera_->setPosition3D(engine::Vec3(0.0f, 0.0f, CAMERA_DISTANCE));
        scene_->addChild(world_camera_);
    }

    void TearDown() override {
        if (gl_) {
            engine::Renderer::getInstance()->setDevice(std::make_unique<engine::RecordingDevice>());
        }
        CollectiblesFixture::TearDown();
    }

    // One frame drawn and captured, and written to scene_review/.
    engine::Image capture(const std::string& name) {
        director()->runHeadless(1);
        engine::Image image;
        EXPECT_TRUE(engine::Renderer::getInstance()->captureFrame(image));
        const std::filesystem::path review(TAVELORN_SCENE_REVIEW_DIR);
        std::filesystem::create_directories(review);
        EXPECT_TRUE(image.saveToFile((review / name).string(), false));
        return image;
    }

    // The pixel where the world point (x, y, 0) is seen.
    Color4B seen(const engine::Image& image, float x, float y) const {
        const engine::Vec2 p = world_camera_->project(engine::Vec3(x, y, 0.0f));
        return image.getPixel(static_cast<int>(std::lround(p.x)),
                              image.getHeight() - 1 - static_cast<int>(std::lround(p.y)));
    }

    // Pixels of a square of world units around (x, y) that stand out from the sky of their
    // row (the sky at the left edge, where nothing stands): the coins' gold, the sparks, the
    // halo's rays.
    int standingOut(const engine::Image& image, float x, float y, float half) const {
        int count = 0;
        for (float dy = -half; dy <= half; dy += 0.1f) {
            const Color4B sky = seen(image, sky_x, y + dy);
            for (float dx = -half; dx <= half; dx += 0.1f) {
                const Color4B c = seen(image, x + dx, y + dy);
                const int difference =
                    std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b);
                count += difference > 60 ? 1 : 0;
            }
        }
        return count;
    }

    static constexpr float sky_x = -16.0f;

    bool gl_ = false;
    engine::Camera* world_camera_ = nullptr;
};

TEST_F(CollectiblesPictureTest, ACollectedThunderBurstsIntoSparksBesideTheRestOfTheRow) {
    auto entity = std::make_shared<copperleaf::modules::Entity>();
    entity->addComponent<copperleaf::modules::CollectibleComponent>()->items = {
        {-8.0f, -1.0f, 0.0f},
        {-5.0f, -1.0f, 0.0f},
        {-2.0f, -1.0f, 0.0f},
        {1.0f, -1.0f, 0.0f},
        {7.0f, 0.0f, 1.0f}};
    handler_->push(entity);
    frames(20); // the coins a little way into their turn, the halo grown
    // The third coin collected as the contact rule does it: hidden, and the event posted.
    engine::Node* coin =
        tavelorn::gameobjects::GameObject::fromBody(handler_->getBodyGroups().front()[2])
            ->getNode();
    coin->setVisible(false);
    coin->stopAllActions();
    tavelorn::events::postGameEvent(tavelorn::events::ThunderCollectedEvent(1, {-2.0f, -1.0f}));
    frames(8);
    const engine::Image image = capture("collectibles_thunder_burst.png");

    EXPECT_GT(standingOut(image, -2.0f, -1.0f, 1.2f), 20) << "sparks where the coin was";
    EXPECT_GT(standingOut(image, -5.0f, -1.0f, 0.6f), 20) << "a coin still standing";
    EXPECT_GT(standingOut(image, 7.0f, 0.0f, 2.0f), 40) << "the hand in its halo";
    EXPECT_EQ(standingOut(image, -2.0f, 4.0f, 1.0f), 0) << "sky above the row";
    const Color4B sky = seen(image, -2.0f, 5.0f);
    EXPECT_GT(sky.b, sky.r + 50) << "blue sky: " << describe(sky);
}

TEST_F(CollectiblesPictureTest, TheChestStandsInItsHalo) {
    tavelorn::GameState state(50.0f, stats_);
    state.setTreasureSpawned(false);
    state.setDistance(state.getTreasureDistance());
    b2BodyDef def;
    def.position.Set(0.0f, 0.0f);
    b2Body* body = world_.CreateBody(&def);
    std::vector<engine::Node*> nodes;
    ASSERT_NE(tavelorn::CollectibleNodes::placeTreasure(handler_, body, state, nodes), nullptr);
    frames(40); // the halo grown to its pulse
    const engine::Image image = capture("collectibles_treasure_chest.png");

    EXPECT_GT(standingOut(image, 0.0f, 0.0f, 1.0f), 50) << "the chest";
    // The halo reaches beyond the chest: warm rays well outside it, on at least two sides.
    int sides = 0;
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{
             {-2.4f, 0.0f}, {2.4f, 0.0f}, {0.0f, 2.6f}, {0.0f, -2.2f}}) {
        sides += standingOut(image, x, y, 0.4f) > 3 ? 1 : 0;
    }
    EXPECT_GE(sides, 2) << "rays of the halo around the chest";
    EXPECT_EQ(standingOut(image, 0.0f, 5.0f, 0.5f), 0) << "nothing beyond the halo";
    const Color4B sky = seen(image, 0.0f, 6.0f);
    EXPECT_GT(sky.b, sky.r + 50) << "sky above it: " << describe(sky);
    for (engine::Node* node : nodes) {
        node->removeFromParent();
    }
    world_.DestroyBody(body);
}

} // namespace
} // namespace collectiblestest
