// After a lost rendering context every handle is void: text pictures, particle and model
// textures must be made again, so that the next frame draws with live handles only.
#include <gtest/gtest.h>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/scene/Director.h"
#include "engine/render/model3d/GlbFixture.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/shapes/MotionStreak.h"
#include "engine/render/text/Label.h"
#include "support/SceneFixture.h"

namespace {

using ContextLossTest = testsupport::SceneFixture;

// Draws one scene with four kinds of nodes that own or share textures, loses the context, and
// draws it again. The frame afterwards must make as many draws as before, each with a texture the
// device knows.
TEST_F(ContextLossTest, TextParticlesAndModelsDrawWithLiveHandlesAfterwards) {
    allowCachedObjects();
    folder().write("dot.png", solidPng(4, 4, {255, 255, 255, 255}));
    rendertest::GlbFixture model;
    model.setPicture(solidPng(4, 4, {250, 200, 20, 255}));
    folder().write("coin.glb", model.build());

    engine::Scene* scene = runScene();
    engine::Label* label = engine::Label::createWithTTF("lost", TAVELORN_TEST_FONT, 30);
    label->setPosition(200, 200);
    engine::ParticleConfig config;
    config.maxParticles = 10;
    config.life = 1.0f;
    config.startSize = 5.0f;
    config.textureFileName = "dot.png";
    engine::ParticleSystem* particles = engine::ParticleSystem::createWithConfig(config);
    particles->setPosition(400, 200);
    engine::Sprite3D* coin = engine::Sprite3D::create("coin.glb");
    coin->setScale(20.0f);
    // The fixture's model lies 10 units to the right of its origin, which is 200 points at scale
    // 20. Taking those 200 off puts the visible triangle at x 600.
    coin->setPosition3D({600.0f - 200.0f, 300.0f, 0.0f});
    engine::MotionStreak* streak =
        engine::MotionStreak::create(0.5f, 0.1f, 4.0f, {255, 255, 255}, "dot.png");
    // The casts give the list a single element type; with four different pointer types the loop
    // would not compile.
    for (engine::Node* node :
         {static_cast<engine::Node*>(label), static_cast<engine::Node*>(particles),
          static_cast<engine::Node*>(coin), static_cast<engine::Node*>(streak)}) {
        scene->addChild(node);
    }
    int recreated = 0;
    auto* listener = engine::EventListenerCustom::create(
        engine::Renderer::EVENT_RENDERER_RECREATED, [&](engine::EventCustom*) { ++recreated; });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener, 1);
    for (int frame = 0; frame < 20; ++frame) {
        // A streak shows only the trail of its movement, so it is moved 10 points before each
        // frame. The same frames give the emitter time to release particles.
        streak->setPosition(engine::Vec2(10.0f * frame, 100.0f));
        drawFrame();
    }
    // The count is taken from a further frame in which nothing is moved, so that it can be
    // compared with the frame after the loss.
    const size_t before = drawFrame().size();
    ASSERT_GE(before, 3u);

    engine::Renderer::getInstance()->recreateContext();
    EXPECT_EQ(recreated, 1);
    const auto& draws = drawFrame();
    // Checking handles alone would not be enough: a node that silently stopped drawing would have
    // no bad handle to find.
    EXPECT_EQ(draws.size(), before);
    for (const auto& draw : draws) {
        EXPECT_TRUE(device_->isTexture(draw.texture)) << "a draw with a void texture handle";
    }
    EXPECT_EQ(device_->getMisuseCount(), 0u);
    // The callback writes to a local variable of this test, so it must be gone from the dispatcher
    // before the function returns.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

} // namespace
