// A picture of one generated terrain segment as the run's world camera sees it, drawn by
// MeshHandler through OpenGL ES on Mesa's software renderer with the game's built textures. It
// is written to the build tree's scene_review/ for people to look at; the checks look only at
// what a wrong drawing gets wrong (rock below the surface, sky above, grass at the edge).
// Skipped where no software OpenGL ES is installed (scripts/setup.sh installs it).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/CameraFlag.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shapes/LayerGradient.h"
#include "engine/render/textures/Image.h"
#include "modules/MeshComponent.h"
#include "stage/MeshHandler.h"
#include "stage/TerrainSegments.h"
#include "support/OffscreenGL.h"
#include "support/SceneFixture.h"

namespace {

using engine::Color4B;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// The run's world camera: 67 degrees, 15 units from the terrain's plane.
constexpr float FIELD_OF_VIEW = 67.0f;
constexpr float CAMERA_DISTANCE = 15.0f;

std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

class TerrainPictureTest : public testsupport::SceneFixture {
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
        files.addSearchPath(TAVELORN_ASSET_DIR "/common/shaders");
        files.addSearchPath(TAVELORN_ASSET_DIR "/common");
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

private:
    bool gl_ = false;
};

TEST_F(TerrainPictureTest, AGeneratedSegmentShowsRockUnderGrassUnderTheSky) {
    stagetest::TerrainSegments segments;
    segments.next(); // the run-up
    const auto segment = segments.next();
    const auto body = segment->findComponent<copperleaf::modules::MeshComponent>();
    ASSERT_TRUE(body);

    engine::Scene* scene = runScene();
    // The sky as the run draws it: a gradient seen only by its own orthographic camera.
    engine::Camera* skyCamera = engine::Camera::createOrthographic(WIDTH, HEIGHT, 0, 5000);
    skyCamera->setCameraFlag(engine::CameraFlag::USER1);
    engine::LayerGradient* sky =
        engine::LayerGradient::create(Color4B(44, 160, 195, 255), Color4B(253, 253, 231, 255));
    sky->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1));
    skyCamera->addChild(sky);
    scene->addChild(skyCamera);

    tavelorn::MeshHandler* terrain = tavelorn::MeshHandler::create();
    ASSERT_NE(terrain, nullptr);
    terrain->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER2));
    scene->addChild(terrain);
    terrain->push(segment);

    // The hero two fifths into the segment, on the ground, a quarter of the view left of the
    // centre, as the run's camera follows him.
    const auto& outline = body->outline;
    const tavelorn::Vec2 hero = outline[outline.size() * 2 / 5];
    const float visibleHeight =
        2.0f * CAMERA_DISTANCE * std::tan(FIELD_OF_VIEW / 2.0f * 3.14159265f / 180.0f);
    const float visibleWidth = visibleHeight * WIDTH / HEIGHT;
    engine::Camera* world = engine::Camera::createPerspective(
        FIELD_OF_VIEW, static_cast<float>(WIDTH) / HEIGHT, 10, 10000);
    world->setCameraFlag(engine::CameraFlag::USER2);
    world->setPosition3D(engine::Vec3(hero.x + visibleWidth * 0.25f, hero.y, CAMERA_DISTANCE));
    scene->addChild(world);

    director()->runHeadless(1);
    engine::Image image;
    ASSERT_TRUE(engine::Renderer::getInstance()->captureFrame(image));
    const std::filesystem::path review(TAVELORN_SCENE_REVIEW_DIR);
    std::filesystem::create_directories(review);
    EXPECT_TRUE(image.saveToFile((review / "terrain_segment.png").string(), false));

    // Where the surface is under the hero, in design points.
    const engine::Vec2 surface = world->project(engine::Vec3(hero.x, hero.y, 0));
    ASSERT_GT(surface.y, 60.0f);
    ASSERT_LT(surface.y, HEIGHT - 60.0f);
    const Color4B rock = at(image, surface.x, surface.y - 150.0f);
    EXPECT_GT(rock.r, rock.b + 30) << "brown rock below the surface: " << describe(rock);
    const Color4B above = at(image, surface.x, surface.y + 200.0f);
    EXPECT_GT(above.b, above.r + 50) << "blue sky above it: " << describe(above);
    int grassRows = 0;
    for (float y = surface.y - 40.0f; y <= surface.y + 40.0f; y += 1.0f) {
        const Color4B c = at(image, surface.x, y);
        grassRows += c.g > c.r + 20 && c.g > c.b + 20 ? 1 : 0;
    }
    EXPECT_GE(grassRows, 4) << "a band of grass along the surface";

    // The whole segment from far enough away to see it end to end, hazy with distance.
    const float length = body->end.x - body->start.x;
    const float distance = length / (visibleWidth / CAMERA_DISTANCE) * 1.1f;
    world->setPosition3D(engine::Vec3((body->start.x + body->end.x) / 2.0f,
                                      (body->start.y + body->end.y) / 2.0f, distance));
    director()->runHeadless(1);
    engine::Image whole;
    ASSERT_TRUE(engine::Renderer::getInstance()->captureFrame(whole));
    EXPECT_TRUE(whole.saveToFile((review / "terrain_segment_whole.png").string(), false));
    const engine::Vec2 start = world->project(engine::Vec3(body->start.x, body->start.y, 0));
    const engine::Vec2 end = world->project(engine::Vec3(body->end.x, body->end.y, 0));
    EXPECT_GT(start.x, 0.0f);
    EXPECT_LT(end.x, static_cast<float>(WIDTH));
    const Color4B deep = at(whole, (start.x + end.x) / 2.0f, 5.0f);
    EXPECT_GT(deep.r, deep.b) << "rock, not sky, under the middle: " << describe(deep);
}

} // namespace
