/*
 * Builds small scenes through the fixture, runs frames and compares the recorded draw calls with
 * the owners, counts, cameras, buffers and uniforms expected. Sprites get separate textures where
 * order is the subject and shared ones where batching is, and two local node classes add a custom
 * command and a depth-tested quad. drawFrame() yields the calls of a frame and drawnOwners() their
 * names, while device_ tells about clears, buffers and misuse. Textures and nodes a test uses
 * across frames must be in the scene or in a RefPtr, since frames drain the autorelease pool. The
 * frustum test at the end needs no scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/CustomCommand.h"
#include "engine/render/pipeline/Frustum.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/pipeline/VertexBuffer.h"
#include "engine/render/shaders/GLProgram.h"
#include "engine/render/shaders/GLProgramState.h"
#include "engine/render/shapes/LayerColor.h"
#include "engine/render/sprites/Sprite.h"
#include "support/SceneFixture.h"

namespace {

using engine::Camera;
using engine::CameraFlag;
using engine::Color4B;
using engine::Sprite;
using engine::Vec2;
using engine::Vec3;

// Sprites from namedSprite cannot merge with each other, so each one drawn gives its own call and
// drawnOwners() reads as a list of nodes in draw order. With shared textures that list names one
// owner per batch instead.
class RendererTest : public testsupport::SceneFixture {
protected:
    /// A sprite with a texture of its own, so that it is never batched with another.
    Sprite* namedSprite(const std::string& name, Vec2 position = Vec2(640, 360)) {
        Sprite* sprite = Sprite::createWithTexture(solidTexture(8, 8, Color4B(255, 0, 0, 255)));
        sprite->setName(name);
        sprite->setPosition(position);
        return sprite;
    }
};

// A node that queues a custom command and notes what the renderer told it while it ran.
class CustomNode : public engine::Node {
public:
    static CustomNode* create(const std::string& name) {
        auto* node = new CustomNode();
        node->setName(name);
        // Passes the reference obtained from new to the autorelease pool, so the caller has to add
        // the node to a parent or retain it before the pool is next drained.
        node->autorelease();
        return node;
    }
    // Queues the command without drawing anything: the callback runs later, when the renderer
    // reaches the command in its queue. That delay is what lets the callback ask which camera is
    // being visited. It captures this and the renderer by pointer, so both must still exist at
    // that time.
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override {
        command_.init(getGlobalZOrder(), transform, flags);
        command_.setOwner(this);
        command_.setCallback([this, renderer] {
            ++runs;
            seenCamera = renderer->getVisitingCamera();
            engine::RenderDevice* device = renderer->getDevice();
            // The program and its matrices have to be in place before drawArrays, because a custom
            // command does its own drawing and sets its own state. The four strip vertices make
            // two triangles.
            engine::GLProgramState::getOrCreateWithGLProgramName(
                engine::GLProgram::SHADER_POSITION_COLOR)
                ->apply(getModelViewTransform());
            device->drawArrays(engine::RenderDevice::Primitive::TRIANGLE_STRIP, 0, 4);
        });
        renderer->addCommand(&command_);
    }
    int runs = 0;
    // Stays null until the callback has run, so a test should check runs as well before reading
    // anything into it.
    Camera* seenCamera = nullptr;

private:
    // A member and not a local of draw(), because the renderer is handed its address and uses it
    // after draw() has returned.
    engine::CustomCommand command_;
};

// A node of the 3-D group, drawn depth tested: one opaque quad.
class SolidNode : public engine::Node {
public:
    static SolidNode* create(const std::string& name, engine::Texture2D* texture) {
        auto* node = new SolidNode();
        node->setName(name);
        node->texture_ = texture;
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer*, const engine::Mat4& transform, uint32_t flags) override {
        // Passes a pointer to the first of the quad's four vertices, with the count 4, so the
        // vertices must lie one after another in VertexQuad. The six shared indices turn them into
        // two triangles. Blending is off, which makes the quad opaque.
        command_.init(0.0f, texture_->getName(), nullptr, engine::BlendFunc::DISABLE,
                      {&quad_.tl, engine::TrianglesCommand::QUAD_INDICES, 4, 6}, transform, flags);
        // Moves the command into the 3-D group, which is drawn depth tested and ahead of the
        // sprites of the same pass.
        command_.set3D(true);
        command_.setOwner(this);
        engine::Renderer::getInstance()->addCommand(&command_);
    }

private:
    // A plain pointer that takes no reference: whoever creates the node must keep the texture
    // alive for as long as the node is drawn.
    engine::Texture2D* texture_ = nullptr;
    // A unit square in the order top left, bottom left, top right, bottom right, with the
    // remaining vertex fields left at their defaults.
    engine::VertexQuad quad_{
        {{0, 1, 0}, {}, {}}, {{0, 0, 0}, {}, {}}, {{1, 1, 0}, {}, {}}, {{1, 0, 0}, {}, {}}};
    engine::TrianglesCommand command_;
};

// Global Z wins over local Z: "global-back" has local 10 but global -5 and comes first, while
// "global-front" has local -10 but global 5 and comes last. The others share global 0, so the tree
// decides: the child at -1 precedes its parent, the child at 1 follows it, and "second" at 1 comes
// after the whole subtree of "parent" at 0.
TEST_F(RendererTest, DrawOrderFollowsLocalThenGlobalZ) {
    engine::Scene* scene = runScene();
    Sprite* parent = namedSprite("parent");
    parent->addChild(namedSprite("behind-parent"), -1);
    parent->addChild(namedSprite("child"), 1);
    scene->addChild(parent, 0);
    scene->addChild(namedSprite("second"), 1);
    Sprite* front = namedSprite("global-front");
    front->setGlobalZOrder(5.0f);
    scene->addChild(front, -10);
    Sprite* back = namedSprite("global-back");
    back->setGlobalZOrder(-5.0f);
    scene->addChild(back, 10);

    EXPECT_EQ(drawnOwners(), (std::vector<std::string>{"global-back", "behind-parent", "parent",
                                                       "child", "second", "global-front"}));
}

// The child is never hidden itself; it disappears because its parent is, so the visit must stop at
// a hidden node and not just skip that node's own drawing.
TEST_F(RendererTest, HiddenSubtreesAreNotDrawn) {
    engine::Scene* scene = runScene();
    Sprite* hidden = namedSprite("hidden");
    hidden->addChild(namedSprite("under-hidden"));
    hidden->setVisible(false);
    scene->addChild(hidden);
    scene->addChild(namedSprite("shown"));
    EXPECT_EQ(drawnOwners(), std::vector<std::string>{"shown"});
}

// A node is drawn once for each camera whose flag is in its mask. "both" carries 1 and 4, so it
// appears in the pass of USER2 and again in the default pass. Within a pass the nodes keep their
// scene order, which puts "terrain" and "hud" before "both".
TEST_F(RendererTest, EachCameraDrawsTheNodesOfItsMaskUserCamerasBeforeTheDefault) {
    engine::Scene* scene = runScene();
    Camera* sky = Camera::createOrthographic(1280, 720, 0, 5000);
    sky->setCameraFlag(CameraFlag::USER1);
    scene->addChild(sky);
    Camera* world = Camera::createPerspective(67, 1280.0f / 720.0f, 10, 10000);
    world->setCameraFlag(CameraFlag::USER2);
    world->setPosition3D(Vec3(0, 0, 15));
    scene->addChild(world);

    Sprite* hud = namedSprite("hud");
    scene->addChild(hud);
    Sprite* skyLayer = namedSprite("sky", Vec2(100, 100));
    skyLayer->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    scene->addChild(skyLayer);
    Sprite* terrain = namedSprite("terrain", Vec2(0, 0));
    // The perspective camera stands 15 units from the plane of the sprites and sees little of it,
    // so the 8-pixel sprite is shrunk to 0.8 units and placed on the camera's axis.
    terrain->setScale(0.1f);
    terrain->setCameraMask(static_cast<unsigned short>(CameraFlag::USER2));
    scene->addChild(terrain);
    Sprite* both = namedSprite("both", Vec2(0, 0));
    both->setScale(0.1f);
    both->setCameraMask(static_cast<unsigned short>(CameraFlag::DEFAULT) |
                        static_cast<unsigned short>(CameraFlag::USER2));
    scene->addChild(both);

    const auto& calls = drawFrame();
    // Pairing owner with camera flag lets one comparison check the order of the passes, the order
    // inside them and which camera made each call.
    std::vector<std::pair<std::string, unsigned short>> seen;
    seen.reserve(calls.size());
    for (const auto& call : calls) {
        seen.emplace_back(call.owner->getName(), call.cameraFlag);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, unsigned short>>{
                        {"sky", 2}, {"terrain", 4}, {"both", 4}, {"hud", 1}, {"both", 1}}));
    EXPECT_EQ(engine::Renderer::getInstance()->getLastFrameStats().cameraPasses, 3u);
}

// The cameras are added in the opposite order to the one expected, and the sprites as late, early,
// ui, so the result can come from depth alone: -1 runs before the default camera's pass and 1
// after it.
TEST_F(RendererTest, CameraDepthOrdersPassesAroundTheDefaultCamera) {
    engine::Scene* scene = runScene();
    Camera* late = Camera::createOrthographic(1280, 720, 0, 100);
    late->setCameraFlag(CameraFlag::USER1);
    late->setDepth(1);
    scene->addChild(late);
    Camera* early = Camera::createOrthographic(1280, 720, 0, 100);
    early->setCameraFlag(CameraFlag::USER2);
    early->setDepth(-1);
    scene->addChild(early);
    for (auto [name, mask] : {std::pair{"late", 2}, std::pair{"early", 4}, std::pair{"ui", 1}}) {
        Sprite* sprite = namedSprite(name, Vec2(100, 100));
        sprite->setCameraMask(static_cast<unsigned short>(mask));
        scene->addChild(sprite);
    }
    EXPECT_EQ(drawnOwners(), (std::vector<std::string>{"early", "ui", "late"}));
}

TEST_F(RendererTest, CamerasOfAnotherSceneOrRemovedOnesDrawNothing) {
    engine::Scene* scene = runScene();
    Camera* camera = Camera::createOrthographic(1280, 720, 0, 100);
    camera->setCameraFlag(CameraFlag::USER1);
    scene->addChild(camera);
    Sprite* sprite = namedSprite("user", Vec2(100, 100));
    sprite->setCameraMask(2);
    scene->addChild(sprite);
    EXPECT_EQ(drawnOwners(), std::vector<std::string>{"user"});
    // The sprite stays in the scene with mask 2, but no camera with that flag is left to draw it.
    // The first check showed that it was drawn while the camera was there, so the empty list is
    // due to the removal.
    camera->removeFromParent();
    EXPECT_TRUE(drawnOwners().empty());
}

TEST_F(RendererTest, NodesOutsideTheViewAreCulled) {
    engine::Scene* scene = runScene();
    scene->addChild(namedSprite("inside", Vec2(10, 10)));
    scene->addChild(namedSprite("far-right", Vec2(5000, 360)));
    scene->addChild(namedSprite("below", Vec2(640, -300)));
    EXPECT_EQ(drawnOwners(), std::vector<std::string>{"inside"});

    // The world camera of a run: 67 degrees at z 15 sees about 20 units across.
    Camera* world = Camera::createPerspective(67, 16.0f / 9.0f, 10, 10000);
    world->setPosition3D(Vec3(100, 0, 15));
    scene->addChild(world);
    // The box reaches far above and below the view, so this passes on overlap and does not need
    // the box to fit inside. Its x range of 95 to 105 straddles the camera's axis at x 100.
    EXPECT_TRUE(world->isVisibleInFrustum(engine::AABB(Vec3(95, -8192, 0), Vec3(105, 8192, 1))));
    // Ends at x 60, which is 40 units left of the axis and well outside the view at this distance.
    EXPECT_FALSE(world->isVisibleInFrustum(engine::AABB(Vec3(0, -8192, 0), Vec3(60, 8192, 1))));
    // The camera sits at z 15 and looks towards negative z, so a box from z 20 to 30 is behind it
    // although its x and y are on the axis.
    EXPECT_FALSE(world->isVisibleInFrustum(engine::AABB(Vec3(95, -1, 20), Vec3(105, 1, 30))))
        << "behind the camera";
    EXPECT_FALSE(world->isVisibleInFrustum(engine::AABB())) << "an empty box";
}

// Only neighbours in draw order may merge, since drawing a later sprite with an earlier batch
// would change what covers what. In "runs" the textures 0, 0, 1, 1, 0 give three calls: the last
// red sprite cannot rejoin the first two across the blue ones.
TEST_F(RendererTest, ConsecutiveSpritesOfOneMaterialShareADrawCall) {
    engine::Scene* scene = runScene();
    // Held by the test: the frames drain the autorelease pool between cases.
    const engine::RefPtr<engine::Texture2D> redHold(solidTexture(4, 4, Color4B(255, 0, 0, 255)));
    const engine::RefPtr<engine::Texture2D> blueHold(solidTexture(4, 4, Color4B(0, 0, 255, 255)));
    engine::Texture2D* red = redHold.get();
    engine::Texture2D* blue = blueHold.get();
    struct Case {
        const char* name;
        std::vector<int> textures; // 0 red, 1 blue, 2 red with additive blend
        size_t draws;
    };
    const Case cases[] = {
        {"one texture", {0, 0, 0, 0, 0, 0}, 1},
        {"alternating", {0, 1, 0, 1}, 4},
        {"runs", {0, 0, 1, 1, 0}, 3},
        {"blend breaks a run", {0, 0, 2, 0}, 3},
    };
    for (const Case& c : cases) {
        // Removes the sprites of the previous case, so the counts below belong to this case alone.
        scene->removeAllChildren();
        for (int kind : c.textures) {
            Sprite* sprite = Sprite::createWithTexture(kind == 1 ? blue : red);
            sprite->setPosition(Vec2(100, 100));
            if (kind == 2) {
                sprite->setBlendFunc(engine::BlendFunc::ADDITIVE);
            }
            scene->addChild(sprite);
        }
        const auto& calls = drawFrame();
        EXPECT_EQ(calls.size(), c.draws) << c.name;
        const auto& stats = engine::Renderer::getInstance()->getLastFrameStats();
        EXPECT_EQ(stats.trianglesCommands, c.textures.size()) << c.name;
        EXPECT_EQ(stats.batches, c.draws) << c.name;
        // Batching may change how many calls there are but not how much is drawn: with two
        // triangles to a sprite, the five sprites of "runs" must add up to 30 indices over their
        // three calls.
        size_t indices = 0;
        for (const auto& call : calls) {
            indices += static_cast<size_t>(call.count);
        }
        EXPECT_EQ(indices, c.textures.size() * 6) << c.name;
    }
}

// "a" and "b" merge into one call that carries the name of the first, which is why "b" is absent
// from the list. "c" has the same texture but starts a new batch, because the custom command has
// to run between them.
TEST_F(RendererTest, ACustomCommandSplitsABatchAndRunsWithItsCamera) {
    allowCachedObjects();
    engine::Scene* scene = runScene();
    engine::Texture2D* texture = solidTexture(4, 4, Color4B());
    // Unlike namedSprite, this gives the sprites one common texture, so nothing but the custom
    // node can split them.
    auto add = [&](const std::string& name) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setName(name);
        sprite->setPosition(Vec2(100, 100));
        scene->addChild(sprite);
    };
    add("a");
    add("b");
    CustomNode* custom = CustomNode::create("custom");
    scene->addChild(custom);
    add("c");
    EXPECT_EQ(drawnOwners(), (std::vector<std::string>{"a", "custom", "c"}));
    EXPECT_EQ(custom->runs, 1);
    EXPECT_EQ(custom->seenCamera, engine::Renderer::getInstance()->getDefaultCamera());
    EXPECT_EQ(device_->getMisuseCount(), 0u);
}

// Checks that depth is cleared once in a pass that has 3-D content and not at all in one without.
// In "3-D in both" the calls are world solid, scenery, interface solid, hud, so the clears come
// after 0 and 2 draws. In "3-D in the interface" the scenery is drawn first, so the single clear
// comes after 1 draw.
TEST_F(RendererTest, APassClearsDepthOnlyBeforeItsFirstDepthTestedDraw) {
    engine::Scene* scene = runScene();
    // Held by the test: the frames drain the autorelease pool between cases.
    const engine::RefPtr<Camera> worldHold(
        Camera::createPerspective(67, 1280.0f / 720.0f, 10, 10000));
    Camera* world = worldHold.get();
    world->setCameraFlag(CameraFlag::USER2);
    world->setPosition3D(Vec3(0, 0, 15));
    const engine::RefPtr<engine::Texture2D> textureHold(
        solidTexture(4, 4, Color4B(0, 255, 0, 255)));
    engine::Texture2D* texture = textureHold.get();
    const auto worldMask = static_cast<unsigned short>(CameraFlag::USER2);
    struct Case {
        const char* name;
        bool solidForWorld;
        bool solidForDefault;
        std::vector<size_t> depthClearsBeforeDraw; // draws made before each depth clear
    };
    // The world camera's pass runs first; in a pass the 3-D group draws before the sprites.
    for (const Case& c : std::vector<Case>{{"2-D only", false, false, {}},
                                           {"3-D in the world", true, false, {0}},
                                           {"3-D in the interface", false, true, {1}},
                                           {"3-D in both", true, true, {0, 2}}}) {
        // This detaches the world camera too, hence the addChild that follows. The RefPtr outside
        // the loop keeps the camera alive in between.
        scene->removeAllChildren();
        scene->addChild(world);
        Sprite* scenery = namedSprite("scenery", Vec2(0, 0));
        scenery->setScale(0.1f);
        scenery->setCameraMask(worldMask);
        scene->addChild(scenery);
        if (c.solidForWorld) {
            SolidNode* solid = SolidNode::create("world solid", texture);
            solid->setCameraMask(worldMask);
            scene->addChild(solid);
        }
        scene->addChild(namedSprite("hud"));
        if (c.solidForDefault) {
            scene->addChild(SolidNode::create("solid", texture));
        }
        const auto& calls = drawFrame();
        // Clears without the depth bit, such as a pure colour clear, are left out of the list.
        std::vector<size_t> depthClears;
        for (const auto& clear : device_->getClears()) {
            if (clear.depth) {
                depthClears.push_back(clear.drawsBefore);
            }
        }
        EXPECT_EQ(depthClears, c.depthClearsBeforeDraw) << c.name;
        // The number of draws before a clear is also the index of the call right after it, so it
        // can be used to look that call up. The assertion keeps the index in range in case a clear
        // has no draw after it.
        for (const size_t draw : depthClears) {
            ASSERT_LT(draw, calls.size()) << c.name;
            EXPECT_TRUE(calls[draw].depthTest) << c.name << ": the draw after a depth clear";
        }
        ASSERT_FALSE(device_->getClears().empty()) << c.name;
        EXPECT_TRUE(device_->getClears()[0].color) << c.name << ": a frame starts with colour";
    }
}

// A buffer still being read by the previous frame must not be written, so two consecutive frames
// need disjoint sets: with three batches a frame, at least six buffers. The last check makes sure
// that this is done by rotating buffers and not by creating new ones for each frame.
TEST_F(RendererTest, NoBatchOverwritesTheBuffersOfTheFrameBeforeOrOfItsOwnFrame) {
    engine::Scene* scene = runScene();
    // Three batches a frame: alternating textures.
    const engine::RefPtr<engine::Texture2D> red(solidTexture(4, 4, Color4B(255, 0, 0, 255)));
    const engine::RefPtr<engine::Texture2D> blue(solidTexture(4, 4, Color4B(0, 0, 255, 255)));
    for (engine::Texture2D* texture : {red.get(), blue.get(), red.get()}) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(Vec2(100, 100));
        scene->addChild(sprite);
    }
    std::vector<std::vector<engine::RenderDevice::Handle>> frames;
    size_t liveBuffers = 0;
    for (int frame = 0; frame < 6; ++frame) {
        std::vector<engine::RenderDevice::Handle> buffers;
        for (const auto& call : drawFrame()) {
            buffers.push_back(call.ARRAY_BUFFER);
        }
        ASSERT_EQ(buffers.size(), 3u);
        frames.push_back(buffers);
        // The count is taken after the third frame, once the pool has had time to grow; the three
        // frames after that must not add to it.
        if (frame == 2) {
            liveBuffers = device_->getLiveBufferCount();
        }
    }
    for (size_t f = 0; f < frames.size(); ++f) {
        const auto& now = frames[f];
        EXPECT_TRUE(now[0] != now[1] && now[1] != now[2] && now[0] != now[2]) << "frame " << f;
        if (f > 0) {
            for (engine::RenderDevice::Handle buffer : now) {
                EXPECT_EQ(std::count(frames[f - 1].begin(), frames[f - 1].end(), buffer), 0)
                    << "frame " << f << " writes a buffer the frame before draws from";
            }
        }
    }
    EXPECT_EQ(device_->getLiveBufferCount(), liveBuffers) << "buffers are reused, not piled up";
}

// A point at z 0 must project to its own design coordinates, whatever the shape of the frame and
// for both projections. Two opposite corners of the visible area and one point off its centre are
// tried, so a wrong scale, offset or flipped axis shows up in at least one of them.
TEST_F(RendererTest, DefaultCameraShowsTheVisibleDesignAreaOneToOne) {
    runScene();
    struct Case {
        float frameW, frameH, designW, designH;
        engine::Director::Projection projection;
    };
    const Case cases[] = {
        {1280, 720, 1280, 720, engine::Director::Projection::_3D},
        {1000, 1000, 1280, 720, engine::Director::Projection::_3D},
        {2560, 1080, 1200, 900, engine::Director::Projection::_3D},
        {1000, 1000, 1280, 720, engine::Director::Projection::_2D},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.frameW, c.frameH);
        director()->setDesignResolutionSize(c.designW, c.designH);
        director()->setProjection(c.projection);
        drawFrame();
        Camera* camera = engine::Renderer::getInstance()->getDefaultCamera();
        const Vec2 origin = director()->getVisibleOrigin();
        const engine::Size visible = director()->getVisibleSize();
        for (Vec2 p : {origin, origin + Vec2(visible.width, visible.height),
                       Vec2(c.designW / 2, c.designH / 3)}) {
            const Vec2 projected = camera->project(Vec3(p.x, p.y, 0));
            EXPECT_NEAR(projected.x, p.x, 0.05f) << c.frameW << "x" << c.frameH;
            EXPECT_NEAR(projected.y, p.y, 0.05f) << c.frameW << "x" << c.frameH;
        }
    }
}

TEST_F(RendererTest, AColourLayerCoversTheVisibleAreaWhereverItIsCropped) {
    // Height decides the scale here: 600 / 720 is about 0.833, so 800 frame units show 960 design
    // units of width. The 320 that are left over are split between the sides, giving the origin x
    // of 160 expected below.
    director()->setFrameSize(800, 600); // 4:3 on the wide design: the sides are cropped
    director()->setDesignResolutionSize(1280, 720);
    engine::LayerColor* layer = engine::LayerColor::create(Color4B(58, 43, 11, 255));
    const engine::Rect box = layer->getBoundingBox();
    const Vec2 origin = director()->getVisibleOrigin();
    const engine::Size visible = director()->getVisibleSize();
    EXPECT_EQ(origin, Vec2(160, 0));
    // The bounds are inequalities because the layer may reach beyond the visible area; it just
    // must not leave a gap.
    EXPECT_LE(box.getMinX(), origin.x);
    EXPECT_GE(box.getMaxX(), origin.x + visible.width);
    EXPECT_LE(box.getMinY(), origin.y);
    EXPECT_GE(box.getMaxY(), origin.y + visible.height);
}

// The fade's overlay has no owner node, so a null owner marks its calls, and the name must not be
// read from them. The 40 frames have to outlast the half second of the fade, because afterwards
// the new scene itself must be running and not the transition.
TEST_F(RendererTest, AFadeDrawsItsColourOverTheSceneUntilItEnds) {
    engine::Scene* first = runScene();
    first->addChild(namedSprite("old"));
    drawFrame();
    engine::Scene* next = engine::Scene::create();
    next->addChild(namedSprite("new"));
    director()->replaceScene(engine::TransitionFade::create(0.5f, next));

    bool sawOld = false, sawNew = false, sawOverlay = false;
    for (int frame = 0; frame < 40; ++frame) {
        for (const auto& call : drawFrame()) {
            if (call.owner == nullptr) {
                sawOverlay = true;
                EXPECT_TRUE(call.blend);
            } else {
                sawOld = sawOld || call.owner->getName() == "old";
                sawNew = sawNew || call.owner->getName() == "new";
            }
        }
    }
    EXPECT_TRUE(sawOld && sawNew && sawOverlay);
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(drawnOwners(), std::vector<std::string>{"new"}) << "no overlay once finished";
}

// Listeners may use textures as soon as they hear the event, so the rebuild has to be complete by
// then. The handle noted inside the listener proves it: it equals the final one, which differs
// from the handle before the recreation.
TEST_F(RendererTest, ContextRecreationRebuildsResourcesThenTellsListeners) {
    engine::Scene* scene = runScene();
    Sprite* sprite = namedSprite("sprite");
    scene->addChild(sprite);
    engine::VertexBuffer* buffer = engine::VertexBuffer::create(8, 1000);
    // Keeps the buffer alive through the frames drawn here; the release at the end balances it.
    buffer->retain();
    drawFrame();
    const auto oldTexture = sprite->getTexture()->getName();
    const auto oldBuffer = buffer->getVBO();

    int heard = 0;
    engine::RenderDevice::Handle textureWhenHeard = 0;
    director()->getEventDispatcher()->addCustomEventListener(
        engine::Renderer::EVENT_RENDERER_RECREATED, [&](engine::EventCustom*) {
            ++heard;
            textureWhenHeard = sprite->getTexture()->getName();
        });
    engine::Renderer::getInstance()->recreateContext();

    EXPECT_EQ(heard, 1);
    EXPECT_NE(sprite->getTexture()->getName(), oldTexture);
    EXPECT_EQ(textureWhenHeard, sprite->getTexture()->getName()) << "rebuilt before the event";
    EXPECT_TRUE(device_->isTexture(sprite->getTexture()->getName()));
    EXPECT_NE(buffer->getVBO(), 0u);
    (void)oldBuffer;
    // Taken after the recreation, so that the check below counts misuse by the next frame alone.
    const size_t misusesBefore = device_->getMisuseCount();
    const auto& calls = drawFrame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, sprite->getTexture()->getName());
    EXPECT_TRUE(device_->isProgram(calls[0].program));
    EXPECT_EQ(device_->getMisuseCount(), misusesBefore) << "no stale handle used";
    buffer->release();
}

// The uniform is set on the state and not on the program, so it must reach the device when the
// sprite is drawn. The matrix is not set by the test at all and has to come from the renderer.
TEST_F(RendererTest, ProgramStateSetsEngineMatricesAndItsOwnUniforms) {
    engine::Scene* scene = runScene();
    engine::GLProgram* program = engine::GLProgram::createWithByteArrays(
        "#version 300 es\nvoid main() {}\n", "#version 300 es\nvoid main() {}\n", "probe");
    ASSERT_NE(program, nullptr);
    engine::GLProgramState* state = engine::GLProgramState::create(program);
    state->setUniformVec4("u_tint", 1, 2, 3, 4);
    Sprite* sprite = namedSprite("probe", Vec2(0, 0));
    sprite->setGLProgramState(state);
    sprite->setAnchorPoint(Vec2());
    scene->addChild(sprite);
    const auto& calls = drawFrame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].program, program->getProgram());
    EXPECT_EQ(device_->getUniformValue(program->getProgram(), "u_tint"),
              (std::vector<float>{1, 2, 3, 4}));
    const std::vector<float> mv = device_->getUniformValue(program->getProgram(), "u_MVMatrix");
    ASSERT_EQ(mv.size(), 16u);
    // Batched vertices are in world space, so the model-view is the default camera's view:
    // the design centre sits on the eye's axis.
    engine::Mat4 view;
    // Copies 16 floats into the matrix, which is why the size is asserted first.
    std::copy(mv.begin(), mv.end(), view.m);
    const Vec3 centre = view.transformPoint(Vec3(640, 360, 0));
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    // The camera looks along negative z, so a negative value means the point is in front of the
    // eye.
    EXPECT_LT(centre.z, 0.0f);
}

// With near -1 and far 1 the box covers z from -1 to 1, so z 5 to 6 lies before the near plane.
// The third box misses the right edge at 100 by one unit, and the second overlaps only the corner
// at the origin.
TEST(FrustumTest, BoxesAgainstAnOrthographicBox) {
    const engine::Frustum frustum(engine::Mat4::orthographic(0, 100, 0, 50, -1, 1));
    EXPECT_TRUE(frustum.intersects(engine::AABB(Vec3(10, 10, 0), Vec3(20, 20, 0))));
    EXPECT_TRUE(frustum.intersects(engine::AABB(Vec3(-10, -10, 0), Vec3(1, 1, 0)))) << "overlap";
    EXPECT_FALSE(frustum.intersects(engine::AABB(Vec3(101, 0, 0), Vec3(120, 10, 0))));
    EXPECT_FALSE(frustum.intersects(engine::AABB(Vec3(10, 10, 5), Vec3(20, 20, 6)))) << "too near";
}

} // namespace
