// A picture of the run's scenery: both hill layers with their plants, temples and fog behind
// one generated terrain segment with its own plants, drawn through OpenGL ES on Mesa's software
// renderer with the game's built sheets, textures and shaders, as the gameplay layer stacks
// them. Written to the build tree's scene_review/scenery.png for people to look at; the checks
// look only at what a wrong stacking or a missing fog gets wrong. Skipped where no software
// OpenGL ES is installed (scripts/setup.sh installs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/math/Random.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/CameraFlag.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shapes/LayerGradient.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/Image.h"
#include "modules/MeshComponent.h"
#include "stage/ArchitectureHandler.h"
#include "stage/BackgroundHandler.h"
#include "stage/MeshHandler.h"
#include "stage/NatureHandler.h"
#include "stage/SceneryStreams.h"
#include "support/OffscreenGL.h"
#include "support/SceneFixture.h"

namespace {

using engine::Color4B;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr float FIELD_OF_VIEW = 67.0f;
constexpr float CAMERA_DISTANCE = 15.0f;
constexpr auto WORLD = engine::CameraFlag::USER2;

class SceneryPictureTest : public testsupport::SceneFixture {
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
        files.addSearchPath(TAVELORN_ASSET_DIR "/common/sheets");
        files.addSearchPath(TAVELORN_ASSET_DIR "/common/shaders");
        files.addSearchPath(TAVELORN_ASSET_DIR "/common");
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
        ASSERT_TRUE(frames.addSpriteFramesWithFile("gameplay_sheets_nature_0.plist"));
        ASSERT_TRUE(frames.addSpriteFramesWithFile("gameplay_sheets_architecture_0.plist"));
    }

    void TearDown() override {
        if (gl_) {
            testsupport::OffscreenGL::release();
        }
        SceneFixture::TearDown();
    }

    // The pixel at design point (x, y), y up.
    static Color4B at(const engine::Image& image, float x, float y) {
        return image.getPixel(static_cast<int>(std::lround(x)),
                              image.getHeight() - 1 - static_cast<int>(std::lround(y)));
    }

    // A hill layer as the gameplay layer makes it: the strips at its depth, its temples behind
    // its plants.
    struct Layer {
        tavelorn::BackgroundHandler* hills = nullptr;
        tavelorn::NatureHandler* nature = nullptr;
        tavelorn::ArchitectureHandler* architecture = nullptr;
    };
    static Layer addLayer(engine::Node* parent, float depth, int zOrder) {
        Layer layer{tavelorn::BackgroundHandler::create(), tavelorn::NatureHandler::create(),
                    tavelorn::ArchitectureHandler::create()};
        if (layer.hills == nullptr || layer.nature == nullptr || layer.architecture == nullptr) {
            return {};
        }
        layer.hills->setPositionZ(depth);
        layer.hills->addChild(layer.nature, -1);
        layer.hills->addChild(layer.architecture, -2);
        layer.hills->setCameraMask(static_cast<unsigned short>(WORLD));
        parent->addChild(layer.hills, zOrder);
        return layer;
    }

private:
    bool gl_ = false;
};

TEST_F(SceneryPictureTest, BothHillLayersWithTheirSceneryFadeBehindTheTerrain) {
    engine::Random::seed(9);
    srand48(9);
    engine::Scene* scene = runScene();
    engine::Camera* skyCamera = engine::Camera::createOrthographic(WIDTH, HEIGHT, 0, 5000);
    skyCamera->setCameraFlag(engine::CameraFlag::USER1);
    engine::LayerGradient* sky =
        engine::LayerGradient::create(Color4B(44, 160, 195, 255), Color4B(253, 253, 231, 255));
    sky->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1));
    skyCamera->addChild(sky);
    scene->addChild(skyCamera);

    tavelorn::MeshHandler* terrain = tavelorn::MeshHandler::create();
    ASSERT_NE(terrain, nullptr);
    tavelorn::NatureHandler* foreground = tavelorn::NatureHandler::create();
    ASSERT_NE(foreground, nullptr);
    terrain->addChild(foreground, -3);
    terrain->setCameraMask(static_cast<unsigned short>(WORLD));
    scene->addChild(terrain, 1);
    const Layer nearLayer = addLayer(scene, -20.0f, -2);
    const Layer farLayer = addLayer(scene, -30.0f, -3);
    ASSERT_NE(nearLayer.hills, nullptr);
    ASSERT_NE(farLayer.hills, nullptr);

    stagetest::SceneryStreams streams(9, false);
    stagetest::SceneryStreams::Segments shown;
    for (int i = 0; i < 2; ++i) { // the run-up, then hillside
        shown = streams.next();
        terrain->push(shown.terrain);
        foreground->push(shown.terrain);
        for (const auto& [layer, segment] :
             {std::pair{nearLayer, shown.near}, std::pair{farLayer, shown.far}}) {
            layer.hills->push(segment);
            layer.nature->push(segment);
            layer.architecture->push(segment);
        }
    }
    const auto body = shown.terrain->findComponent<copperleaf::modules::MeshComponent>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(nearLayer.architecture->getSpriteGroups().back().empty() &&
                 farLayer.architecture->getSpriteGroups().back().empty())
        << "temples to look at";

    const auto& outline = body->outline;
    const tavelorn::Vec2 hero = outline[outline.size() * 2 / 5];
    const float visibleHeight =
        2.0f * CAMERA_DISTANCE * std::tan(FIELD_OF_VIEW / 2.0f * 3.14159265f / 180.0f);
    const float visibleWidth = visibleHeight * WIDTH / HEIGHT;
    engine::Camera* world = engine::Camera::createPerspective(
        FIELD_OF_VIEW, static_cast<float>(WIDTH) / HEIGHT, 10, 10000);
    world->setCameraFlag(WORLD);
    world->setPosition3D(engine::Vec3(hero.x + visibleWidth * 0.25f, hero.y, CAMERA_DISTANCE));
    scene->addChild(world);

    director()->runHeadless(1);
    engine::Image image;
    ASSERT_TRUE(engine::Renderer::getInstance()->captureFrame(image));
    const std::filesystem::path review(TAVELORN_SCENE_REVIEW_DIR);
    std::filesystem::create_directories(review);
    EXPECT_TRUE(image.saveToFile((review / "scenery.png").string(), false));

    // Above the terrain's surface the hills hide part of the sky: scanning up from it, some
    // column meets hill before sky.
    const engine::Vec2 surface = world->project(engine::Vec3(hero.x, hero.y, 0));
    int hillColumns = 0;
    for (float x = 20.0f; x < WIDTH - 20.0f; x += 40.0f) {
        const Color4B c = at(image, x, std::min(surface.y + 120.0f, HEIGHT - 10.0f));
        if (c.b < c.r + 40) {
            ++hillColumns;
        }
    }
    ASSERT_GT(hillColumns, 0) << "hills rise behind the terrain";
    // The hills are the terrain's rock 20 and 30 units further off: on average paler, with
    // the fog, than the terrain's own rock well below its surface.
    auto brightness = [](Color4B c) { return (c.r + c.g + c.b) / 3.0f; };
    float hills = 0.0f;
    int hillPixels = 0;
    float terrainRock = 0.0f;
    int rockPixels = 0;
    for (float x = 0.0f; x < WIDTH; x += 4.0f) {
        for (float y = 0.0f; y < HEIGHT; y += 4.0f) {
            const Color4B c = at(image, x, y);
            if (y > surface.y + 60.0f && c.b < c.r + 40) {
                hills += brightness(c);
                ++hillPixels;
            } else if (y < surface.y - 100.0f) {
                terrainRock += brightness(c);
                ++rockPixels;
            }
        }
    }
    ASSERT_GT(hillPixels, 100);
    ASSERT_GT(rockPixels, 100);
    EXPECT_GT(hills / static_cast<float>(hillPixels),
              terrainRock / static_cast<float>(rockPixels) + 20.0f)
        << "the hills are hazy";
    // The terrain stays in front: under the hero is rock, not a hill.
    const Color4B rock = at(image, surface.x, surface.y - 150.0f);
    EXPECT_GT(rock.r, rock.b + 30) << "rock below the surface";
}

} // namespace
