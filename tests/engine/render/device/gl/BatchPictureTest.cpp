// How the renderer's batching and depth handling come out on the OpenGL ES device: sprites
// batched with other triangles of their material, and depth-tested draws of camera passes.
#include "engine/render/device/gl/PictureFixture.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/textures/Texture2D.h"

namespace {

using engine::Color4B;
using engine::Vec3;
using rendertest::PictureTest;

// Triangles of one solid colour from a texture: a right triangle of its own indices (not a
// quad), or a quad of the 3-D group, which is depth tested.
class Shape : public engine::Node {
public:
    static Shape* triangle(engine::Texture2D* texture, float x, float y, float side) {
        auto* shape = make(texture);
        const engine::Color4B white(255, 255, 255, 255);
        shape->vertices_[0] = {{x, y, 0}, white, {0, 0}};
        shape->vertices_[1] = {{x + side, y, 0}, white, {1, 0}};
        shape->vertices_[2] = {{x, y + side, 0}, white, {0, 1}};
        shape->triangles_ = {shape->vertices_, shape->triangleIndices_, 3, 3};
        return shape;
    }
    static Shape* solid(engine::Texture2D* texture, float x0, float y0, float x1, float y1,
                        float z) {
        auto* shape = make(texture);
        const engine::Color4B white(255, 255, 255, 255);
        shape->vertices_[0] = {{x0, y1, z}, white, {0, 0}};
        shape->vertices_[1] = {{x0, y0, z}, white, {0, 1}};
        shape->vertices_[2] = {{x1, y1, z}, white, {1, 0}};
        shape->vertices_[3] = {{x1, y0, z}, white, {1, 1}};
        shape->triangles_ = {shape->vertices_, engine::TrianglesCommand::QUAD_INDICES, 4, 6};
        shape->in3D_ = true;
        return shape;
    }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override {
        // The material of a sprite of the texture.
        command_.init(0.0f, texture_->getName(), renderer->getDefaultProgramState(),
                      engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, triangles_, transform, flags);
        command_.set3D(in3D_);
        command_.setOwner(this);
        renderer->addCommand(&command_);
    }

private:
    static Shape* make(engine::Texture2D* texture) {
        auto* shape = new Shape();
        shape->texture_ = engine::RefPtr<engine::Texture2D>(texture);
        shape->autorelease();
        return shape;
    }

    engine::RefPtr<engine::Texture2D> texture_;
    engine::Vertex vertices_[4];
    const uint16_t triangleIndices_[3] = {0, 1, 2};
    engine::TrianglesCommand::Triangles triangles_;
    bool in3D_ = false;
    engine::TrianglesCommand command_;
};

bool red(const Color4B& c) {
    return c.r > 200 && c.g < 40 && c.b < 40;
}
bool green(const Color4B& c) {
    return c.g > 200 && c.r < 40 && c.b < 40;
}
bool black(const Color4B& c) {
    return c.r < 20 && c.g < 20 && c.b < 20;
}

using BatchPicture = PictureTest;

TEST_F(BatchPicture, SpritesAndOtherTrianglesOfOneMaterialDrawInOneBatchEachInItsPlace) {
    engine::Texture2D* texture = solidTexture(8, 8, {255, 0, 0, 255});
    engine::Scene* scene = runScene();
    // Sprites first, then a triangle that is no quad, then sprites again: one batch.
    for (float x : {30.0f, 80.0f}) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setScale(2.0f); // 16 x 16
        sprite->setPosition(x, 40);
        scene->addChild(sprite);
    }
    scene->addChild(Shape::triangle(texture, 130, 30, 40));
    engine::Sprite* last = engine::Sprite::createWithTexture(texture);
    last->setScale(2.0f);
    last->setPosition(250, 140);
    scene->addChild(last);
    const engine::Image image = frame();
    EXPECT_EQ(engine::Renderer::getInstance()->getLastFrameStats().batches, 1u);
    for (const auto& [x, y] : {std::pair{30, 40}, {80, 40}, {250, 140}, {140, 40}}) {
        EXPECT_TRUE(red(at(image, x, y))) << "at " << x << ", " << y;
    }
    // Beside the sprites, and over the triangle's long side.
    for (const auto& [x, y] : {std::pair{55, 40}, {30, 70}, {250, 110}, {165, 65}}) {
        EXPECT_TRUE(black(at(image, x, y))) << "at " << x << ", " << y;
    }
}

TEST_F(BatchPicture, EachCameraPassTestsDepthAgainstOnlyItsOwnDraws) {
    engine::Texture2D* greenTexture = solidTexture(4, 4, {0, 255, 0, 255});
    engine::Texture2D* redTexture = solidTexture(4, 4, {255, 0, 0, 255});
    engine::Scene* scene = runScene();
    // Two passes through the same view, one after the other.
    for (auto [flag, depth] :
         {std::pair{engine::CameraFlag::USER1, -2}, std::pair{engine::CameraFlag::USER2, -1}}) {
        engine::Camera* camera = engine::Camera::createOrthographic(WIDTH, HEIGHT, 1, 1000);
        camera->setCameraFlag(flag);
        camera->setDepth(static_cast<int8_t>(depth));
        camera->setPosition3D(Vec3(0, 0, 500));
        scene->addChild(camera);
    }
    // The first pass draws near the eye, the second behind it: each is seen where it lies
    // alone, and the second over the first, since the first's depth is not the second's.
    Shape* nearSolid = Shape::solid(greenTexture, 40, 40, 200, 140, 100);
    nearSolid->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1));
    scene->addChild(nearSolid);
    Shape* farSolid = Shape::solid(redTexture, 120, 40, 280, 140, 0);
    farSolid->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER2));
    scene->addChild(farSolid);
    const engine::Image image = frame();
    EXPECT_EQ(engine::Renderer::getInstance()->getLastFrameStats().cameraPasses, 3u);
    EXPECT_TRUE(green(at(image, 60, 90)));
    EXPECT_TRUE(red(at(image, 160, 90))) << "where both lie";
    EXPECT_TRUE(red(at(image, 260, 90)));
    EXPECT_TRUE(black(at(image, 300, 160)));
}

} // namespace
