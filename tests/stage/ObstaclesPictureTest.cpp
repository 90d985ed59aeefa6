// Pictures of the obstacles on generated terrain, two of each world level (the first complex
// obstacle close up, and a longer stretch of the level's obstacles), drawn by
// MeshHandler and ObstaclesHandler through OpenGL ES on Mesa's software renderer with the
// game's built sheets and models. They are written to the build tree's scene_review/ for
// people to look at; the check is only that the obstacles show in the world camera's view.
// Skipped where no software OpenGL ES is installed (scripts/setup.sh installs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <box2d/b2_world.h>

#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/CameraFlag.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shapes/LayerGradient.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/Image.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "modules/ObstaclesComponent.h"
#include "modules/SegmentBuilder.h"
#include "modules/TerrainSystem.h"
#include "rules/GameState.h"
#include "stage/MeshHandler.h"
#include "stage/ObstaclesHandler.h"
#include "stage/ObstaclesLoader.h"
#include "support/OffscreenGL.h"
#include "support/SceneFixture.h"

namespace {

using engine::Color4B;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// The run's world camera: 67 degrees.
constexpr float FIELD_OF_VIEW = 67.0f;
constexpr float MIN_CAMERA_DISTANCE = 15.0f;
// The width of a level's longer stretch, in units.
constexpr float STRETCH_LENGTH = 120.0f;

tavelorn::ObstaclesLoader* library() {
    static tavelorn::ObstaclesLoader* loaded = [] {
        engine::FileUtils files;
        files.setDefaultResourceRootPath(TAVELORN_ASSETS_DIR);
        for (const char* folder : {"common/complex_obstacles/", "common/simple_obstacles/",
                                   "common/attachables/", "common/"}) {
            files.addSearchPath(folder);
        }
        auto* result = new tavelorn::ObstaclesLoader();
        result->load([&](const std::string& name) { return files.getStringFromFile(name); });
        return result;
    }();
    return loaded;
}

class ObstaclesPictureTest : public testsupport::SceneFixture,
                             public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        director()->setFrameSize(WIDTH, HEIGHT);
        director()->setDesignResolutionSize(WIDTH, HEIGHT);
        std::string whyNot;
        if (!testsupport::OffscreenGL::use<WIDTH, HEIGHT>(&whyNot)) {
            GTEST_SKIP() << whyNot;
        }
        device_ = nullptr;
        gl_ = true;
        engine::FileUtils& files = engine::FileUtils::getInstance();
        for (const char* folder : {"/common/shaders", "/common/sheets", "/common/3d", "/common"}) {
            files.addSearchPath(std::string(TAVELORN_ASSET_DIR) + folder);
        }
        // Models keep their pictures for the life of the process (see ObstaclesHandlerTest).
        countLiveObjectsFromHere();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
            "gameplay_sheets_0.plist"));
    }

    void TearDown() override {
        if (gl_) {
            testsupport::OffscreenGL::release();
        }
        SceneFixture::TearDown();
        world_.reset();
        tavelorn::gameobjects::GameObjectFactory::instance().clear();
    }

    void countLiveObjectsFromHere() {
        for (const char* model : {"coin.c3b", "hand.c3b", "chest.c3b"}) {
            engine::Sprite3D::create(model);
        }
        director()->runHeadless(1);
        // Only the count of live objects starts again; the rest of SetUp has run.
        DirectorFixture::SetUp(); // NOLINT(bugprone-parent-virtual-call)
    }

    std::unique_ptr<b2World> world_ = std::make_unique<b2World>(b2Vec2(0.0f, -20.0f));

private:
    bool gl_ = false;
};

TEST_P(ObstaclesPictureTest, AStretchOfTheLevelShowsItsObstacles) {
    const int level = GetParam();
    tavelorn::GameState rules;
    rules.setObstacleLibrary(library());
    auto system = std::make_shared<copperleaf::modules::TerrainSystem>(false);
    system->prototype = copperleaf::modules::SegmentBuilder::terrainPrototype();
    std::mt19937 random(static_cast<uint32_t>(level));
    // The first segment laid wholly at the level that has a complex obstacle in it.
    std::shared_ptr<copperleaf::modules::Entity> segment;
    for (int i = 0; i < 1000 && !segment; ++i) {
        const int before = rules.currentLevel();
        auto next = copperleaf::modules::SegmentBuilder::buildTerrain(system, rules, random);
        auto obstacles = next->findComponent<copperleaf::modules::ObstaclesComponent>();
        if (before == level && rules.currentLevel() == level && !obstacles->obstacles.empty()) {
            segment = next;
        }
    }
    ASSERT_TRUE(segment) << "no segment of level " << level;
    const auto obstacles = segment->findComponent<copperleaf::modules::ObstaclesComponent>();

    engine::Scene* scene = runScene();
    engine::Camera* skyCamera = engine::Camera::createOrthographic(WIDTH, HEIGHT, 0, 5000);
    skyCamera->setCameraFlag(engine::CameraFlag::USER1);
    engine::LayerGradient* sky =
        engine::LayerGradient::create(Color4B(44, 160, 195, 255), Color4B(253, 253, 231, 255));
    sky->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1));
    skyCamera->addChild(sky);
    scene->addChild(skyCamera);

    const auto mask = static_cast<unsigned short>(engine::CameraFlag::USER2);
    tavelorn::MeshHandler* terrain = tavelorn::MeshHandler::create();
    ASSERT_NE(terrain, nullptr);
    terrain->setCameraMask(mask);
    scene->addChild(terrain);
    terrain->push(segment);
    auto state = std::make_shared<tavelorn::GameState>();
    tavelorn::ObstaclesHandler* handler =
        tavelorn::ObstaclesHandler::createWithWorld(world_.get(), nullptr, state, library());
    ASSERT_NE(handler, nullptr);
    handler->setCameraMask(mask);
    terrain->addChild(handler, 3);
    handler->push(segment);
    ASSERT_FALSE(handler->getNodeGroups().front().empty());

    // The start of the first complex obstacle and a little of the slope before it, at most
    // 60 units wide so that its pieces stay big enough to judge.
    const tavelorn::Vec3 first = obstacles->obstacles.front();
    const tavelorn::ObstacleValue& scene0 = library()->getObstacle(static_cast<int>(first.z));
    const float length = std::min(std::max(scene0.distance, 20.0f) * 1.25f, 60.0f);
    const float drop = scene0.height * std::min(1.0f, length / std::max(scene0.distance, 1.0f));
    const float tanHalf = std::tan(FIELD_OF_VIEW / 2.0f * 3.14159265f / 180.0f);
    const float distance =
        std::max(MIN_CAMERA_DISTANCE, length / (2.0f * tanHalf * WIDTH / HEIGHT));
    engine::Camera* world = engine::Camera::createPerspective(
        FIELD_OF_VIEW, static_cast<float>(WIDTH) / HEIGHT, 1, 10000);
    world->setCameraFlag(engine::CameraFlag::USER2);
    world->setPosition3D(
        engine::Vec3(first.x + length * 0.4f, first.y - drop * 0.4f + 2.0f, distance));
    scene->addChild(world);

    director()->runHeadless(1);
    engine::Image shown;
    ASSERT_TRUE(engine::Renderer::getInstance()->captureFrame(shown));
    const std::filesystem::path review(TAVELORN_SCENE_REVIEW_DIR);
    std::filesystem::create_directories(review);
    EXPECT_TRUE(shown.saveToFile(
        (review / ("obstacles_level_" + std::to_string(level) + ".png")).string(), false));

    // A longer stretch from a little before the first complex obstacle: the level's mix of
    // scenes and simple obstacles side by side, smaller.
    const float stretchStart = first.x - 10.0f;
    const float stretch = STRETCH_LENGTH;
    const float middle = stretchStart + stretch / 2.0f;
    // Obstacles stand on the ground: the one nearest the middle gives its height there.
    tavelorn::Vec3 nearest = first;
    for (const auto* list : {&obstacles->obstacles, &obstacles->simpleObstacles}) {
        for (const tavelorn::Vec3& o : *list) {
            if (std::abs(o.x - middle) < std::abs(nearest.x - middle)) {
                nearest = o;
            }
        }
    }
    world->setPosition3D(
        engine::Vec3(middle, nearest.y + 2.0f, stretch / (2.0f * tanHalf * WIDTH / HEIGHT)));
    director()->runHeadless(1);
    engine::Image wide;
    ASSERT_TRUE(engine::Renderer::getInstance()->captureFrame(wide));
    EXPECT_TRUE(wide.saveToFile(
        (review / ("obstacles_stretch_level_" + std::to_string(level) + ".png")).string(), false));
    world->setPosition3D(
        engine::Vec3(first.x + length * 0.4f, first.y - drop * 0.4f + 2.0f, distance));

    handler->hide2D(false);
    handler->hide3D(false);
    director()->runHeadless(1);
    engine::Image hidden;
    ASSERT_TRUE(engine::Renderer::getInstance()->captureFrame(hidden));
    int changed = 0;
    for (int y = 0; y < HEIGHT; y += 2) {
        for (int x = 0; x < WIDTH; x += 2) {
            const Color4B a = shown.getPixel(x, y);
            const Color4B b = hidden.getPixel(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        }
    }
    EXPECT_GT(changed, WIDTH * HEIGHT / 4 / 200) << "the obstacles cover some of the view";
    handler->pop();
}

INSTANTIATE_TEST_SUITE_P(WorldLevels, ObstaclesPictureTest, ::testing::Values(1, 2, 3, 4));

} // namespace
