/*
 * Checks the hill layer in two steps: the sampling state its textures hold in the render device,
 * then the strips it draws for a pushed segment. The first test builds a terrain handler before
 * the hills, because both use the same textures and the later one decides their parameters. The
 * second gives the hills an entity with a body and a layer mesh, draws one frame and counts the
 * strips that belong to them.
 */
#include "stage/BackgroundHandler.h"

#include <gtest/gtest.h>

#include "engine/base/scene/Scene.h"
#include "engine/render/device/GLEnums.h"
#include "modules/MeshComponent.h"
#include "modules/MeshLayerComponent.h"
#include "stage/MeshHandler.h"
#include "stage/SceneryFixture.h"

namespace {

using tavelorn::BackgroundHandler;
using tavelorn::MeshHandler;

class BackgroundHandlerTest : public stagetest::SceneryFixture {};

TEST_F(BackgroundHandlerTest, TheHillsSampleTheTerrainsTexturesNearestNeighbour) {
    // Made after the terrain, as the gameplay layer does: the parameters set last hold.
    director()->setScreenDpi(480.0f);
    MeshHandler* terrain = MeshHandler::create();
    ASSERT_NE(terrain, nullptr);
    BackgroundHandler* hills = BackgroundHandler::create();
    ASSERT_NE(hills, nullptr);
    for (engine::Texture2D* texture : {hills->getBodyTexture(), hills->getLayerTexture()}) {
        ASSERT_NE(texture, nullptr);
        // Read back from the device by texture name, so this is the state left after both handlers
        // were made, not what either one asked for.
        const engine::TextureParams params = device_->getTextureParameters(texture->getName());
        EXPECT_EQ(params.minFilter, engine::gl::NEAREST_MIPMAP_NEAREST);
        EXPECT_EQ(params.magFilter, engine::gl::NEAREST);
        EXPECT_EQ(params.wrapS, engine::gl::REPEAT);
        EXPECT_EQ(params.wrapT, engine::gl::REPEAT);
        EXPECT_TRUE(device_->hasMipmaps(texture->getName()));
    }
    EXPECT_EQ(hills->getBodyTexture(), terrain->getBodyTexture()) << "shared through the cache";
    EXPECT_EQ(hills->getLayerTexture(), terrain->getLayerTexture());
    director()->setScreenDpi(160.0f);
}

TEST_F(BackgroundHandlerTest, AHillLayerDrawsItsStripsAtItsDepth) {
    BackgroundHandler* hills = BackgroundHandler::create();
    ASSERT_NE(hills, nullptr);
    // Set before the push: the body's box is expected to carry this depth afterwards.
    hills->setPositionZ(-20.0f);
    runScene()->addChild(hills);
    auto entity = std::make_shared<copperleaf::modules::Entity>();
    for (const bool layer : {false, true}) {
        auto mesh = layer ? entity->addComponent<copperleaf::modules::MeshLayerComponent>()
                          : entity->addComponent<copperleaf::modules::MeshComponent>();
        mesh->start = {0.0f, 0.0f};
        mesh->end = {100.0f, -20.0f};
        for (int i = 0; i < 6; ++i) {
            // Vertices 0 and 1 share x 0, 2 and 3 share x 5, 4 and 5 share x 10. Even ones lie at
            // y 0 and odd ones at -80, which is the zigzag order a triangle strip needs.
            const int column = i / 2; // a surface and a bottom vertex each
            mesh->vertices.push_back({static_cast<float>(column) * 5.0f, i % 2 ? -80.0f : 0.0f});
            mesh->texCoords.push_back({static_cast<float>(i), 0.0f});
        }
    }
    hills->push(entity);
    const auto body = entity->findComponent<copperleaf::modules::MeshComponent>();
    EXPECT_FLOAT_EQ(body->boundingBox.min.z, -20.0f) << "the box is at the layer's depth";
    int strips = 0;
    for (const auto& call : drawFrame()) {
        strips +=
            call.owner == hills && call.mode == engine::RenderDevice::Primitive::TRIANGLE_STRIP ? 1
                                                                                                : 0;
    }
    EXPECT_EQ(strips, 2) << "the body and the grass, as the terrain draws them";
    hills->pop();
    EXPECT_TRUE(hills->getComponents().empty());
}

} // namespace
