// Pictures drawn by the OpenGL ES device on Mesa's software renderer (EGL surfaceless). Each
// test checks what a wrong renderer would get wrong (a colour at a known place), not a whole
// image. Skipped where no software GL is installed (scripts/setup.sh installs it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Application.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/device/gl/EglOffscreenContext.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/CustomCommand.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/pipeline/VertexBuffer.h"
#include "engine/render/shaders/GLProgram.h"
#include "engine/render/shaders/GLProgramState.h"
#include "engine/render/shapes/ClippingRectangleNode.h"
#include "engine/render/shapes/LayerColor.h"
#include "engine/render/shapes/LayerGradient.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrame.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/RenderTexture.h"
#include "support/TempFolder.h"

namespace {

using engine::Color4B;
using engine::Sprite;
using engine::Vec2;

// At 320 x 180 the target has the 16:9 shape that the perspective cameras below are given, so
// their units come out square on screen.
constexpr int WIDTH = 320;
constexpr int HEIGHT = 180;

engine::EglOffscreenContext* sharedContext(std::string* whyNot) {
    // One context for the program, never torn down: nodes released at exit still free their
    // objects through it.
    static std::string reason;
    // The initialiser runs once, so a failed creation is not tried again: later calls get the same
    // null and the same reason. The reason string is declared first because create() writes into
    // it.
    static engine::EglOffscreenContext* context =
        engine::EglOffscreenContext::create(WIDTH, HEIGHT, &reason).release();
    *whyNot = reason;
    return context;
}

// Compares channel by channel, with the tolerance included. The byte channels are promoted to int
// before the subtraction, so 250 - 255 is -5 and not a wrapped 251.
bool near(Color4B a, Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// std::to_string prints the channels as numbers; streamed directly, bytes would appear as
// characters.
std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

// Makes a texture from RGBA pixels listed row by row. The list must hold width * height colours,
// since initWithData() gets a bare pointer and no length to check.
engine::Texture2D* texture(int width, int height, const std::vector<Color4B>& pixels) {
    std::vector<uint8_t> bytes;
    for (const Color4B& c : pixels) {
        bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    auto* made = new engine::Texture2D();
    made->initWithData(bytes.data(), width, height);
    made->setAliasTexParameters(); // texel-exact colours when magnified
    // The caller does not own the result; a sprite or RefPtr has to retain it for it to last
    // beyond the autorelease.
    made->autorelease();
    return made;
}

// Gives each test a black 320 x 180 GL target and an empty running scene. Tests add nodes to
// scene_, call frame() and probe single pixels of the picture it returns.
class OffscreenPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        context_ = sharedContext(&whyNot);
        // GTEST_SKIP() returns from SetUp() and the test body does not run, but TearDown() still
        // does, which is why that one checks for null again.
        if (context_ == nullptr) {
            GTEST_SKIP() << "no software OpenGL ES here (" << whyNot
                         << "); run scripts/setup.sh to install Mesa's EGL";
        }
        // The context has to be current before the device is made and used, because GL calls act
        // on the current context of the thread.
        ASSERT_TRUE(context_->makeCurrent());
        director()->reset();
        director()->setFrameSize(WIDTH, HEIGHT);
        engine::Renderer::getInstance()->setDevice(context_->createDevice());
        // Opaque black is the background that the (0, 0, 0, 255) checks below rely on.
        engine::Renderer::getInstance()->setClearColor(engine::Color4F(0, 0, 0, 1));
        director()->setSceneRenderer(engine::Renderer::getInstance());
        scene_ = engine::Scene::create();
        director()->runWithScene(scene_);
    }

    void TearDown() override {
        // The director is reset before the device is swapped, so what the scene frees here still
        // meets the GL device that made it.
        director()->reset();
        if (context_ != nullptr) {
            // Back to the recording device while the context is still current.
            engine::Renderer::getInstance()->setDevice(
                std::make_unique<engine::RecordingDevice>(WIDTH, HEIGHT));
        }
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    /// Draws a frame and reads it back; (x, y) of pixel() are from the top-left.
    engine::Image frame() {
        director()->mainLoop();
        engine::Image image;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns an Image.
        EXPECT_TRUE(engine::Renderer::getInstance()->captureFrame(image));
        return image;
    }

    // Both pointers are borrowed: the context belongs to the whole program, and the scene is
    // handed to the director in SetUp().
    engine::EglOffscreenContext* context_ = nullptr;
    engine::Scene* scene_ = nullptr;
};

TEST_F(OffscreenPictureTest, ASpriteCoversItsRectangleInItsColour) {
    const Color4B red(255, 0, 0, 255);
    Sprite* sprite = Sprite::createWithTexture(texture(1, 1, {red}));
    // One texel scaled by 20 with its anchor at the lower-left corner covers x 100 to 120 and y 50
    // to 70 in design points.
    sprite->setScale(20.0f);
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(Vec2(100, 50));
    scene_->addChild(sprite);
    const engine::Image image = frame();
    // Design point (110, 60) is pixel column 110, row 180 - 60 from the top.
    EXPECT_TRUE(near(image.getPixel(110, HEIGHT - 60), red)) << describe(image.getPixel(110, 120));
    // Column 90 is 10 pixels left of the sprite. Row 100 is design height 80, 10 points above its
    // top edge, so a picture of the wrong size or upside down would be noticed.
    EXPECT_TRUE(near(image.getPixel(90, HEIGHT - 60), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(near(image.getPixel(110, HEIGHT - 80), Color4B(0, 0, 0, 255))) << "above it";
}

TEST_F(OffscreenPictureTest, TintOpacityAndTextureRegionsReachThePixels) {
    // A 2 x 1 texture, green then blue; the sprite shows the right pixel at half opacity over
    // black. The target's alpha stays opaque: blending composes alpha as "over".
    Sprite* sprite =
        Sprite::createWithTexture(texture(2, 1, {Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255)}),
                                  engine::Rect(1, 0, 1, 1));
    sprite->setScale(40.0f);
    sprite->setPosition(Vec2(160, 90));
    sprite->setColor(engine::Color3B(255, 255, 255));
    // Blue comes out as 255 * 128 / 255 = 128 over black, and alpha as 128 + 255 * 127 / 255 =
    // 255.
    sprite->setOpacity(128);
    scene_->addChild(sprite);
    const Color4B pixel = frame().getPixel(160, 90);
    EXPECT_TRUE(near(pixel, Color4B(0, 0, 128, 255), 4)) << describe(pixel);
}

TEST_F(OffscreenPictureTest, ARotatedSheetFrameIsShownUpright) {
    // The picture is 4 wide and 2 high, red above blue; on the sheet it is stored turned 90
    // degrees clockwise, a 2 x 4 region whose right column is the picture's top row.
    const Color4B r(255, 0, 0, 255), b(0, 0, 255, 255);
    // Each of the four rows reads blue, red, so the left column is blue and the right one red.
    engine::Texture2D* sheet = texture(2, 4, {b, r, b, r, b, r, b, r});
    // The rectangle carries the upright size of 4 x 2; with the rotated flag set it stands for 2 x
    // 4 texels of the sheet.
    engine::SpriteFrame* stored = engine::SpriteFrame::createWithTexture(
        sheet, engine::Rect(0, 0, 4, 2), true, Vec2(), engine::Size(4, 2));
    Sprite* sprite = Sprite::createWithSpriteFrame(stored);
    // The picture becomes 80 x 40 pixels around (160, 90), that is rows 70 to 110. The probes at
    // rows 80 and 100 sit in the middle of its red and blue halves.
    sprite->setScale(20.0f);
    sprite->setPosition(Vec2(160, 90));
    scene_->addChild(sprite);
    const engine::Image image = frame();
    EXPECT_TRUE(near(image.getPixel(160, 90 - 10), r)) << describe(image.getPixel(160, 80));
    EXPECT_TRUE(near(image.getPixel(160, 90 + 10), b)) << describe(image.getPixel(160, 100));
    // The size must be that of the upright picture, not of the turned region on the sheet.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 2));
}

TEST_F(OffscreenPictureTest, AGradientRunsFromTopToBottom) {
    const Color4B top(44, 160, 195, 255), bottom(253, 253, 231, 255);
    scene_->addChild(engine::LayerGradient::create(top, bottom));
    const engine::Image image = frame();
    // Red climbs by 209 over 180 rows, a little over 1 per row, so the centre of an edge row lies
    // less than 1 from the end colour and within the tolerance.
    EXPECT_TRUE(near(image.getPixel(160, 0), top, 4)) << describe(image.getPixel(160, 0));
    EXPECT_TRUE(near(image.getPixel(160, HEIGHT - 1), bottom, 4));
    const Color4B middle = image.getPixel(160, HEIGHT / 2);
    // Halfway, red should be near (44 + 253) / 2 = 148. The bounds of 94 and 203 rule out a flat
    // fill in either end colour without asking for an exact blend.
    EXPECT_GT(middle.r, top.r + 50);
    EXPECT_LT(middle.r, bottom.r - 50);
}

TEST_F(OffscreenPictureTest, ASkyGradientUnderItsOwnOrthographicCameraFillsTheView) {
    // The run's sky: a gradient of the visible size, child of an orthographic camera of that
    // size with near plane 0, seen by that camera only.
    engine::Camera* skyCamera = engine::Camera::createOrthographic(WIDTH, HEIGHT, 0, 5000);
    skyCamera->setCameraFlag(engine::CameraFlag::USER1);
    engine::LayerGradient* sky =
        engine::LayerGradient::create(Color4B(44, 160, 195, 255), Color4B(253, 253, 231, 255));
    // The mask and the camera flag must match; a node left with the default mask would not be
    // drawn by this camera.
    sky->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1));
    skyCamera->addChild(sky);
    scene_->addChild(skyCamera);
    const engine::Image image = frame();
    // The probes lie near opposite corners, so a sky that is shifted or too small would miss at
    // least one of them.
    EXPECT_TRUE(near(image.getPixel(5, 0), Color4B(44, 160, 195, 255), 4))
        << describe(image.getPixel(5, 0));
    EXPECT_TRUE(near(image.getPixel(WIDTH - 5, HEIGHT - 1), Color4B(253, 253, 231, 255), 4));
}

TEST_F(OffscreenPictureTest, AWorldCameraShowsItsNodesInPerspective) {
    engine::Camera* world = engine::Camera::createPerspective(67, 16.0f / 9.0f, 10, 10000);
    world->setCameraFlag(engine::CameraFlag::USER2);
    // The sprite stays at z = 0, so it is 15 units from the eye and beyond the near plane at 10.
    world->setPosition3D(engine::Vec3(0, 0, 15));
    scene_->addChild(world);
    Sprite* near1 = Sprite::createWithTexture(texture(1, 1, {Color4B(0, 255, 0, 255)}));
    near1->setScale(2.0f); // 2 x 2 units in the middle of a view about 20 units wide
    near1->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER2));
    scene_->addChild(near1);
    const engine::Image image = frame();
    EXPECT_TRUE(near(image.getPixel(160, 90), Color4B(0, 255, 0, 255)));
    // With a vertical angle of 67 degrees the view is about 2 * 15 * tan(33.5) = 19.9 units high,
    // or 9 pixels a unit. The sprite ends about 9 pixels from the centre, well short of this
    // probe.
    EXPECT_TRUE(near(image.getPixel(160 + 40, 90), Color4B(0, 0, 0, 255)))
        << "a 2-unit square at 15 units is about 17 pixels wide";
}

TEST_F(OffscreenPictureTest, RenderTextureCapturesATreeAndSavesIt) {
    engine::RenderTexture* target = engine::RenderTexture::create(32, 32);
    ASSERT_NE(target, nullptr);
    Sprite* square = Sprite::createWithTexture(texture(1, 1, {Color4B(0, 200, 0, 255)}));
    square->setScale(16.0f);
    square->setAnchorPoint(Vec2());
    // The square is never added to a scene, so this reference is what keeps it alive while it is
    // drawn.
    const engine::RefPtr<Sprite> hold(square);
    // Drawing into the texture has to stay between beginWithClear() and end(); the image is read
    // after that.
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(square);
    target->end();
    engine::Image image;
    ASSERT_TRUE(target->newImage(image));
    // The square fills 16 x 16 of the 32 x 32 target from the lower left. Image rows count from
    // the top, so it lies in rows 16 to 31.
    EXPECT_TRUE(near(image.getPixel(4, 28), Color4B(0, 200, 0, 255))) << "lower-left quarter";
    EXPECT_EQ(image.getPixel(28, 4).a, 0) << "upper-right stays clear";

    const testsupport::TempFolder folder;
    const std::string path = folder.file("target.png");
    ASSERT_TRUE(target->saveToFile(path));
    engine::Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    // PNG is lossless, so the colour is compared exactly and not with near().
    EXPECT_EQ(saved.getPixel(4, 28), image.getPixel(4, 28));
}

TEST_F(OffscreenPictureTest, TheGameShadersBuildAndContextRecreationKeepsDrawing) {
    const std::string shaders = std::string(TAVELORN_SOURCE_DIR) + "/assets/common/shaders/";
    for (const char* name : {"mesh_fog", "sprite_fog"}) {
        const engine::RefPtr<engine::GLProgram> program(engine::GLProgram::createWithFilenames(
            shaders + name + ".vert", shaders + name + ".frag"));
        // A null program means that loading or building failed; the loop goes on, so both shaders
        // are reported.
        EXPECT_TRUE(program) << name;
    }
    const Color4B red(255, 0, 0, 255);
    Sprite* sprite = Sprite::createWithTexture(texture(1, 1, {red}));
    sprite->setScale(30.0f);
    sprite->setPosition(Vec2(160, 90));
    scene_->addChild(sprite);
    EXPECT_TRUE(near(frame().getPixel(160, 90), red));
    // The sprite's texture was built from memory, with no file to load it from again, so the
    // second picture depends on pixels kept by the engine.
    engine::Renderer::getInstance()->recreateContext();
    EXPECT_TRUE(near(frame().getPixel(160, 90), red)) << "drawn again with rebuilt objects";
}

TEST_F(OffscreenPictureTest, AClippingNodeCutsItsChildrenAtItsEdge) {
    engine::ClippingRectangleNode* clip =
        engine::ClippingRectangleNode::create(engine::Rect(0, 0, 50, 180));
    Sprite* wide = Sprite::createWithTexture(texture(1, 1, {Color4B(255, 255, 0, 255)}));
    wide->setScale(100.0f);
    wide->setPosition(Vec2(50, 90)); // spans x 0..100
    clip->addChild(wide);
    scene_->addChild(clip);
    const engine::Image image = frame();
    EXPECT_TRUE(near(image.getPixel(25, 90), Color4B(255, 255, 0, 255)));
    // Column 75 lies inside the sprite but outside the 50-wide clip, so black here can come only
    // from the clipping.
    EXPECT_TRUE(near(image.getPixel(75, 90), Color4B(0, 0, 0, 255))) << "cut off";
}

TEST_F(OffscreenPictureTest, TheSceneryFogShaderSeesEyeDistances) {
    // sprite_fog fades towards its haze colour with the distance from the eye: a plant on the
    // terrain (15 units away) keeps its colour, one on the far hills (about 60 away) is hazy.
    const std::string shaders = std::string(TAVELORN_SOURCE_DIR) + "/assets/common/shaders/";
    engine::GLProgram* program = engine::GLProgram::createWithFilenames(
        shaders + "sprite_fog.vert", shaders + "sprite_fog.frag");
    ASSERT_NE(program, nullptr);
    // Both plants share this one state, so their difference in haze has to come from their
    // positions and not from their uniforms.
    engine::GLProgramState* fog = engine::GLProgramState::create(program);
    engine::Camera* world = engine::Camera::createPerspective(67, 16.0f / 9.0f, 10, 10000);
    world->setCameraFlag(engine::CameraFlag::USER2);
    world->setPosition3D(engine::Vec3(0, 0, 15));
    scene_->addChild(world);
    const Color4B red(200, 0, 0, 255);
    auto plant = [&](float x, float z, float scale) {
        Sprite* sprite = Sprite::createWithTexture(texture(1, 1, {red}));
        sprite->setGLProgramState(fog);
        sprite->setScale(scale);
        sprite->setPosition3D(engine::Vec3(x, 0, z));
        sprite->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER2));
        scene_->addChild(sprite);
    };
    // At 15 units one unit is about 9 pixels. This plant spans x -4 to -2, about 36 to 18 pixels
    // left of the centre, and is probed at 24.
    plant(-3, 0, 2);
    // At four times the distance a unit is about 2.3 pixels, so x 8 to 16 lands 18 to 36 pixels
    // right of the centre, again around the probe at 24.
    plant(12, -45, 8); // 60 units from the eye, still on the right of the view
    const engine::Image image = frame();
    const Color4B nearPlant = image.getPixel(160 - 24, 90);
    EXPECT_TRUE(near(nearPlant, red, 4)) << describe(nearPlant);
    const Color4B farPlant = image.getPixel(160 + 24, 90);
    // The plant's own colour has no green, so a green value above 120 must have come from the
    // haze.
    EXPECT_GT(farPlant.g, 120) << "hazy: " << describe(farPlant);
    EXPECT_GT(farPlant.r, 150) << describe(farPlant);
}

// Draws a textured strip from vertex buffers in a custom command, the way the terrain does.
class StripNode : public engine::Node {
public:
    static StripNode* create(engine::GLProgramState* state, engine::Texture2D* texture) {
        auto* node = new StripNode();
        node->state_ = engine::RefPtr<engine::GLProgramState>(state);
        node->texture_ = engine::RefPtr<engine::Texture2D>(texture);
        // Four x, y pairs in strip order: top left, bottom left, top right, bottom right. They
        // form two triangles that make a square from -1 to 1.
        const float positions[] = {-1, 1, -1, -1, 1, 1, 1, -1};
        const float texCoords[] = {0, 0, 0, 1, 1, 0, 1, 1};
        // A vertex is two floats, 8 bytes, which must agree with the stride in draw(). There is
        // room for 1000 vertices and four are filled.
        node->positions_ =
            engine::RefPtr<engine::VertexBuffer>(engine::VertexBuffer::create(8, 1000));
        node->texCoords_ =
            engine::RefPtr<engine::VertexBuffer>(engine::VertexBuffer::create(8, 1000));
        node->positions_->updateVertices(positions, 4, 0);
        node->texCoords_->updateVertices(texCoords, 4, 0);
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override {
        command_.init(0, transform, flags);
        // The callback runs later, when the renderer works through its queue, so the transform is
        // captured by value; the reference may be gone by then.
        command_.setCallback([this, renderer, transform] {
            using engine::RenderDevice;
            RenderDevice& device = *renderer->getDevice();
            device.enableVertexAttribs(RenderDevice::ATTRIB_FLAG_POS_COLOR_TEX);
            device.bindTexture(0, texture_->getName());
            state_->apply(transform);
            device.bindBuffer(RenderDevice::BufferTarget::ARRAY, positions_->getVBO());
            // With a buffer bound to ARRAY, the last argument is an offset into it, so nullptr
            // means its start. The pointer refers to the buffer bound at the time of the call, so
            // each bind must come first.
            device.vertexAttribPointer(RenderDevice::ATTRIB_POSITION, 2,
                                       RenderDevice::DataType::FLOAT, false, 8, nullptr);
            device.bindBuffer(RenderDevice::BufferTarget::ARRAY, texCoords_->getVBO());
            device.vertexAttribPointer(RenderDevice::ATTRIB_TEX_COORD, 2,
                                       RenderDevice::DataType::FLOAT, false, 8, nullptr);
            device.drawArrays(RenderDevice::Primitive::TRIANGLE_STRIP, 0, 4);
            // Unbinding keeps later code that passes client memory from having its pointers taken
            // as offsets into this buffer.
            device.bindBuffer(RenderDevice::BufferTarget::ARRAY, 0);
        });
        renderer->addCommand(&command_);
    }

private:
    engine::RefPtr<engine::GLProgramState> state_;
    engine::RefPtr<engine::Texture2D> texture_;
    engine::RefPtr<engine::VertexBuffer> positions_;
    engine::RefPtr<engine::VertexBuffer> texCoords_;
    // The renderer is given the address of this command, so it is a member and the node has to
    // live until the queue has been drawn.
    engine::CustomCommand command_;
};

TEST_F(OffscreenPictureTest, ACustomCommandDrawsBufferedStripsWithTheTerrainShader) {
    const std::string shaders = std::string(TAVELORN_SOURCE_DIR) + "/assets/common/shaders/";
    engine::GLProgram* program = engine::GLProgram::createWithFilenames(shaders + "mesh_fog.vert",
                                                                        shaders + "mesh_fog.frag");
    ASSERT_NE(program, nullptr);
    engine::Camera* world = engine::Camera::createPerspective(67, 16.0f / 9.0f, 10, 10000);
    world->setCameraFlag(engine::CameraFlag::USER2);
    world->setPosition3D(engine::Vec3(0, 0, 15));
    scene_->addChild(world);
    StripNode* strip = StripNode::create(engine::GLProgramState::create(program),
                                         texture(1, 1, {Color4B(0, 180, 0, 255)}));
    strip->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER2));
    // The strip now spans x 1 to 3, about 9 to 27 pixels right of the centre. Column 178 is its
    // middle, and column 140 lies 20 pixels left of the centre.
    strip->setPosition(Vec2(2, 0));
    scene_->addChild(strip);
    const engine::Image image = frame();
    // Two units right of the eye's axis at 15 units: about 18 pixels right of the centre.
    EXPECT_TRUE(near(image.getPixel(178, 90), Color4B(0, 180, 0, 255), 4))
        << describe(image.getPixel(178, 90));
    EXPECT_TRUE(near(image.getPixel(140, 90), Color4B(0, 0, 0, 255))) << "left of the strip";
    // The vertex arrays were locals of create() and are long gone, so redrawing depends on the
    // copy held by the buffers.
    engine::Renderer::getInstance()->recreateContext();
    EXPECT_TRUE(near(frame().getPixel(178, 90), Color4B(0, 180, 0, 255), 4))
        << "buffers and program made again with their content";
}

class ColourApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(Color4B(10, 200, 30, 255)));
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override {}
    int backgrounds = 0;
};

TEST_F(OffscreenPictureTest, AHeadlessRunSavesTheAskedFrame) {
    // Drops the fixture's empty scene, since the app starts one of its own inside run().
    director()->reset();
    const testsupport::TempFolder folder;
    const std::string path = folder.file("shot.png");
    ColourApp app;
    engine::PlatformOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.frames = 3;
    options.screenshotFile = path;
    // The shot is taken before the last frame, so the total of 3 checked below also shows that
    // saving it does not end the run.
    options.screenshotFrame = 2;
    EXPECT_EQ(engine::HeadlessPlatform::run(app, options), 0);
    EXPECT_EQ(app.backgrounds, 1) << "the end of a run saves like going to the background";
    EXPECT_EQ(director()->getTotalFrames(), 3u);
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(path));
    EXPECT_EQ(shot.getWidth(), WIDTH);
    EXPECT_TRUE(near(shot.getPixel(WIDTH / 2, HEIGHT / 2), Color4B(10, 200, 30, 255)));
    director()->reset();
    // TearDown() works with the fixture's context, so that one is made current again after the
    // run.
    ASSERT_TRUE(context_->makeCurrent());
}

} // namespace
