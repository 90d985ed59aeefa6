#include "engine/render/device/gl/PictureFixture.h"

#include <gtest/gtest.h>

#include "engine/base/scene/Scene.h"
#include "engine/render/model3d/GlbFixture.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/shapes/DrawNode.h"
#include "engine/render/sprites/ProgressTimer.h"
#include "engine/render/text/Label.h"

namespace {

using engine::Color4B;
using rendertest::PictureTest;

bool reddish(const Color4B& c) {
    return c.r > 150 && c.g < 80 && c.b < 80;
}
bool black(const Color4B& c) {
    return c.r < 20 && c.g < 20 && c.b < 20;
}

class TextPicture : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        runScene()->addChild(backdrop_ = engine::DrawNode::create(), -10);
        // A grey backdrop, so a black shadow shows.
        backdrop_->drawSolidRect({0, 0}, {WIDTH, HEIGHT}, engine::Color4F(0.5f, 0.5f, 0.5f, 1));
    }
    engine::DrawNode* backdrop_ = nullptr;
};

TEST_F(TextPicture, TrueTypeTextLandsInsideItsBoxInItsColour) {
    engine::Label* label = engine::Label::createWithTTF("HI", TAVELORN_TEST_FONT, 60);
    ASSERT_TRUE(label);
    label->setTextColor({220, 20, 20, 255});
    label->setAnchorPoint({0, 0});
    label->setPosition(40, 50);
    engine::Director::getInstance()->getRunningScene()->addChild(label);
    const engine::Image image = frame();
    const Box red = inkBox(image, reddish);
    ASSERT_FALSE(red.empty()) << "no text drawn";
    const engine::Size size = label->getContentSize();
    EXPECT_GE(red.minX, 40);
    EXPECT_LE(red.maxX, 40 + static_cast<int>(size.width));
    EXPECT_GE(red.minY, 50);
    EXPECT_LE(red.maxY, 50 + static_cast<int>(size.height));
    // Capital letters stand on the baseline: the ink reaches well up into the box.
    EXPECT_GT(red.maxY - red.minY, 35);
}

TEST_F(TextPicture, ShadowFallsBelowAndRightOfTheText) {
    engine::Label* label = engine::Label::createWithTTF("I", TAVELORN_TEST_FONT, 80);
    label->setTextColor({220, 20, 20, 255});
    label->enableShadow({0, 0, 0, 255}, {5, -5}, 1);
    label->setPosition(160, 90);
    engine::Director::getInstance()->getRunningScene()->addChild(label);
    const engine::Image image = frame();
    const Box red = inkBox(image, reddish);
    const Box shadow = inkBox(image, black);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(shadow.empty()) << "no shadow drawn";
    EXPECT_GT(shadow.maxX, red.maxX + 2);
    EXPECT_LT(shadow.minY, red.minY - 2);
}

TEST_F(TextPicture, BitmapGlyphsComeFromTheirPageRectangles) {
    // A page that is blue on the left 16 columns and yellow elsewhere; 'A' is cut from the blue
    // part, 'B' from the yellow one.
    std::vector<uint8_t> rgba(64 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &rgba[(y * 64 + x) * 4];
            p[0] = x < 16 ? 0 : 255;
            p[1] = x < 16 ? 0 : 210;
            p[2] = x < 16 ? 255 : 0;
            p[3] = 255;
        }
    }
    engine::Image page;
    page.initWithRawData(rgba.data(), 64, 32);
    folder().write("pic_0.png", page.encodePng());
    folder().write("pic.fnt",
                   "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n"
                   "page id=0 file=\"pic_0.png\"\n"
                   "char id=65 x=0 y=0 width=16 height=16 xoffset=0 yoffset=2 xadvance=20\n"
                   "char id=66 x=20 y=0 width=16 height=16 xoffset=0 yoffset=2 xadvance=20\n");
    engine::Label* label = engine::Label::createWithBMFont("pic.fnt", "AB");
    ASSERT_TRUE(label);
    label->setScale(2.0f);
    label->setPosition(160, 90);
    engine::Director::getInstance()->getRunningScene()->addChild(label);
    const engine::Image image = frame();
    // Content 40 x 20 scaled by 2 around the middle: x 120..200, y 70..110. 'A' covers x
    // 120..152 and y 74..106; 'B' x 160..192.
    const Color4B a = at(image, 136, 90);
    const Color4B b = at(image, 176, 90);
    EXPECT_GT(a.b, 200);
    EXPECT_LT(a.r, 40);
    EXPECT_GT(b.r, 200);
    EXPECT_GT(b.g, 170);
    EXPECT_LT(b.b, 40);
    // Between the glyphs and above them: the backdrop.
    EXPECT_NEAR(at(image, 156, 90).r, 128, 3);
    EXPECT_NEAR(at(image, 136, 108).r, 128, 3);
}

using ParticlePicture = PictureTest;

TEST_F(ParticlePicture, ParticlesGlowAroundTheEmitter) {
    engine::ParticleConfig c;
    c.maxParticles = 60;
    c.life = 1.0f;
    c.angleVariance = 180;
    c.speed = 30;
    c.startSize = 8;
    c.finishSize = 8;
    c.startColor = {1, 0.1f, 0.1f, 1};
    c.finishColor = {1, 0.1f, 0.1f, 1};
    c.blendDestination = engine::gl::ONE;
    engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(c);
    system->setPosition(100, 120);
    runScene()->addChild(system);
    const engine::Image image = frame(40);
    const Box red = inkBox(image, reddish);
    ASSERT_FALSE(red.empty()) << "no particle drawn";
    // Within one life at 30 points a second (plus the particle's half size) of the emitter.
    EXPECT_GE(red.minX, 100 - 40);
    EXPECT_LE(red.maxX, 100 + 40);
    EXPECT_GE(red.minY, 120 - 40);
    EXPECT_LE(red.maxY, 120 + 40);
    EXPECT_LE(red.minX, 96);
    EXPECT_GE(red.maxX, 104);
}

class ModelPicture : public PictureTest {
protected:
    // The loader fixture: a triangle (0,0)..(1,0)..(0,2) facing +z under a root moved 10
    // units right, with a gold picture under a base colour of (1, 0.5, 0.25).
    engine::Sprite3D* triangle() {
        rendertest::GlbFixture fixture;
        fixture.setPicture(solidPng(4, 4, {250, 200, 20, 255}));
        folder().write("triangle.glb", fixture.build());
        return engine::Sprite3D::create("triangle.glb");
    }
};

TEST_F(ModelPicture, ModelIsDrawnLitInItsPictureColour) {
    allowCachedObjects();
    engine::Scene* scene = runScene();
    engine::Sprite3D* model = triangle();
    ASSERT_TRUE(model);
    model->setScale(60.0f);
    model->setPosition3D({100.0f - 600.0f, 20.0f, 0.0f}); // x 100..160, y 20..140
    scene->addChild(model);
    const engine::Image image = frame();
    // The picture times the base colour: (250, 100, 5), lit.
    const auto gold = [](const Color4B& c) {
        return c.r > 120 && c.g > 40 && c.g < 110 && c.b < 30;
    };
    const Box box = inkBox(image, gold);
    ASSERT_FALSE(box.empty()) << "model not drawn";
    EXPECT_NEAR(box.minX, 100, 2);
    EXPECT_NEAR(box.maxX, 160, 2);
    EXPECT_NEAR(box.minY, 20, 2);
    EXPECT_NEAR(box.maxY, 140, 2);
    // Lit from in front: brighter than the ambient part alone, never above the picture.
    const Color4B inside = at(image, 110, 40);
    EXPECT_GT(inside.r, 250 * 0.55 + 10);
    EXPECT_LE(inside.r, 250);
    // Turned away with culling on, nothing is left.
    model->setCullFaceEnabled(true);
    model->setRotation3D({0, 180, 0});
    model->setPosition3D({100.0f + 600.0f, 20.0f, 0.0f}); // x 40..100
    EXPECT_TRUE(inkBox(frame(), [](const Color4B& c) { return c.r > 60; }).empty());
    // In the 2-D queue it is drawn as well.
    model->setCullFaceEnabled(false);
    model->setForce2DQueue(true);
    EXPECT_FALSE(inkBox(frame(), gold).empty());
}

using ShapePicture = PictureTest;

TEST_F(ShapePicture, ProgressBarShowsTheLeftPartOnly) {
    folder().write("bar.png", solidPng(200, 20, {20, 220, 20, 255}));
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create("bar.png"));
    bar->setPercentage(25);
    bar->setPosition(160, 90); // x 60..260
    engine::DrawNode* dots = engine::DrawNode::create();
    dots->drawDot({30, 30}, 6, engine::Color4F(1, 0, 0, 1));
    engine::Scene* scene = runScene();
    scene->addChild(bar);
    scene->addChild(dots);
    const engine::Image image = frame();
    EXPECT_GT(at(image, 70, 90).g, 200);
    EXPECT_GT(at(image, 105, 90).g, 200);
    EXPECT_LT(at(image, 115, 90).g, 20) << "past 25 % the bar is hidden";
    EXPECT_GT(at(image, 30, 30).r, 200);
    EXPECT_LT(at(image, 38, 30).r, 20);
}

} // namespace
