/*
 * Checks how 3-D model nodes are queued, culled, sorted, lit, skinned and animated by drawing
 * small scenes and inspecting what a frame leaves behind. Models come from a hand-built
 * two-triangle mesh, from fixture bytes passed through the glTF loader, or from a file written to
 * the test's folder and loaded by name. A test adds the node to the running scene, changes it,
 * draws a frame and then reads the draw calls, or the node's own drawn indices and lit vertices.
 * Changes to culling, order or colour are therefore read only after another frame. One longer test
 * compares a node that lives through many changes with a newly made one.
 */
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/model3d/Animate3D.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/model3d/GlbFixture.h"
#include "engine/render/model3d/GltfLoader.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/CameraFlag.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using engine::ModelData;
using engine::Sprite3D;
using engine::Vec3;

// Two unit triangles facing +z (counter-clockwise seen from +z): one at z = 0 and one at
// z = 1, offset in x so both are seen.
std::shared_ptr<const ModelData> twoLayers() {
    auto model = std::make_shared<ModelData>();
    ModelData::Primitive p;
    // Nine floats make a triangle: vertices 0 to 2 lie in the layer at z = 0 and 3 to 5 in the one
    // at z = 1. A list of drawn indices therefore tells which layer was drawn first.
    p.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 1, 3, 0, 1, 2, 1, 1};
    p.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    p.indices = {0, 1, 2, 3, 4, 5};
    model->meshes.push_back({"layers", {p}});
    model->nodes.resize(1);
    model->nodes[0].mesh = 0;
    model->roots = {0};
    model->order = {0};
    // No loader works out the bounds of this model, so they must be kept in step with the
    // positions by hand: the largest x, y and z are 3, 1 and 1. The bounding box test depends on
    // them.
    model->boundsMax = {3, 1, 1};
    return model;
}

class Sprite3DTest : public testsupport::SceneFixture {
protected:
    // The fixture is taken by value, so adding the picture here does not change the caller's copy.
    // The picture gives the model a texture of its own, which tells it apart from an untextured
    // one.
    std::string writeModel(const std::string& name, rendertest::GlbFixture fixture = {}) {
        fixture.setPicture(solidPng(4, 4, {200, 150, 0, 255}));
        return folder().write(name, fixture.build());
    }
};

TEST_F(Sprite3DTest, ModelsOfOneKindBatchInTheDepthTestedGroup) {
    allowCachedObjects();
    writeModel("coin.glb");
    engine::Scene* scene = runScene();
    std::vector<Sprite3D*> coins;
    for (int i = 0; i < 150; ++i) {
        Sprite3D* coin = Sprite3D::create("coin.glb");
        ASSERT_TRUE(coin);
        coin->setScale(20.0f);
        // The x runs from 20 to 20 + 8 * 149 = 1212 and each coin is turned 3 degrees further than
        // the one before. No two share a transform, yet all have to fit into a single draw.
        coin->setPosition3D({20.0f + 8.0f * i, 300.0f, 0.0f});
        coin->setRotation3D({0.0f, 3.0f * i, 0.0f});
        scene->addChild(coin);
        coins.push_back(coin);
    }
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].depthTest);
    EXPECT_TRUE(draws[0].depthWrite);
    // Each coin is one triangle, so 150 coins give 450 indices. A smaller count would mean that
    // some were dropped or drawn elsewhere.
    EXPECT_EQ(draws[0].count, 150 * 3);
    // The model's own picture, made once for all of them.
    ASSERT_EQ(coins[0]->getPartCount(), 1u);
    EXPECT_NE(draws[0].texture, engine::Renderer::getInstance()->getWhiteTexture()->getName());
}

TEST_F(Sprite3DTest, TheTwoDQueueDrawsAmongSpritesFarTrianglesFirst) {
    engine::Scene* scene = runScene();
    Sprite3D* model = Sprite3D::createWithModel(twoLayers());
    ASSERT_TRUE(model);
    model->setScale(50.0f);
    model->setPosition(600, 300);
    // Without a depth test the order of the triangles decides what covers what, so the node has to
    // sort its own triangles from far to near.
    model->setForce2DQueue(true);
    scene->addChild(model);
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FALSE(draws[0].depthTest);
    // Seen from +z the z = 0 triangle is behind: it goes first.
    EXPECT_EQ(model->getDrawnIndices(0), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    // Half a turn about y negates z, so the layer that was nearer at z = 1 is now the farther one
    // and its indices 3, 4, 5 must come first.
    model->setRotation3D({0.0f, 180.0f, 0.0f});
    drawFrame();
    EXPECT_EQ(model->getDrawnIndices(0), (std::vector<uint16_t>{3, 4, 5, 0, 1, 2}));
    // A global z other than 0 puts it in the 2-D queue as well.
    model->setForce2DQueue(false);
    // The forced queue was switched off just before, so only the global z can be what keeps the
    // depth test off here.
    model->setGlobalZOrder(2.0f);
    EXPECT_FALSE(drawFrame()[0].depthTest);
}

TEST_F(Sprite3DTest, CullingDropsFacesTurnedAway) {
    engine::Scene* scene = runScene();
    Sprite3D* model = Sprite3D::createWithModel(twoLayers());
    model->setScale(50.0f);
    model->setPosition(600, 300);
    scene->addChild(model);
    drawFrame();
    EXPECT_EQ(model->getDrawnTriangleCount(), 2u);
    // Only the switch is set, not the side. The empty frame after the half turn below then shows
    // that back faces are the ones culled by default.
    model->setCullFaceEnabled(true);
    drawFrame();
    EXPECT_EQ(model->getDrawnTriangleCount(), 2u) << "both face the camera";
    model->setRotation3D({0.0f, 180.0f, 0.0f});
    EXPECT_TRUE(drawFrame().empty());
    // The model is still turned away, so its back faces are on screen. With front faces culled
    // instead, both triangles return.
    model->setCullFace(engine::RenderDevice::CullFace::FRONT);
    drawFrame();
    EXPECT_EQ(model->getDrawnTriangleCount(), 2u);
    // Mirrored, the winding on screen turns around.
    model->setRotation3D({0.0f, 0.0f, 0.0f});
    // Front faces are still culled and the model faces the camera again, so unmirrored it would
    // vanish. The negative x scale reverses the winding, the faces count as back faces, and both
    // are drawn.
    model->setScaleX(-50.0f);
    drawFrame();
    EXPECT_EQ(model->getDrawnTriangleCount(), 2u);
}

TEST_F(Sprite3DTest, OutOfViewQueuesNothingAndTheBoxFollowsTheNode) {
    engine::Scene* scene = runScene();
    Sprite3D* model = Sprite3D::createWithModel(twoLayers());
    model->setScale(10.0f);
    model->setPosition(100, 200);
    scene->addChild(model);
    // The box is in the parent's space: the model's extent of 3 by 1 units, scaled by 10, gives 30
    // by 10, starting at the node's x of 100.
    const engine::Rect box = model->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 100.0f);
    EXPECT_FLOAT_EQ(box.size.width, 30.0f);
    EXPECT_FLOAT_EQ(box.size.height, 10.0f);
    EXPECT_EQ(drawFrame().size(), 1u);
    model->setPosition(-5000, 200);
    EXPECT_TRUE(drawFrame().empty());
}

TEST_F(Sprite3DTest, TextureOverrideLightAndOpacity) {
    allowCachedObjects();
    writeModel("coin.glb");
    folder().write("gold.png", solidPng(2, 2, {255, 255, 0, 255}));
    engine::Scene* scene = runScene();
    Sprite3D* coin = Sprite3D::create("coin.glb", "gold.png");
    ASSERT_TRUE(coin && coin->getTexture());
    coin->setScale(40.0f);
    coin->setPosition(600, 300);
    scene->addChild(coin);
    // Held as a copy, not a reference, because the result of a later frame is assigned to the same
    // variable.
    auto draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, coin->getTexture()->getName());

    // The capture has to exist before the failing call, or the message would be gone by the time
    // it is looked for.
    testsupport::LogCapture logs;
    coin->setTexture("no_such.png");
    EXPECT_TRUE(logs.contains("the model keeps its own"));
    // A texture that cannot be loaded does not clear the override: the node still has one
    // afterwards.
    EXPECT_NE(coin->getTexture(), nullptr);
    coin->setTexture("");
    EXPECT_EQ(coin->getTexture(), nullptr);

    // Half transparent: drawn after the opaque models, without depth writes.
    coin->setOpacity(128);
    draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].depthTest);
    EXPECT_FALSE(draws[0].depthWrite);
}

TEST_F(Sprite3DTest, FacesTowardsTheLightAreBrighter) {
    engine::Scene* scene = runScene();
    Sprite3D* front = Sprite3D::createWithModel(twoLayers());
    Sprite3D* back = Sprite3D::createWithModel(twoLayers());
    // The half turn points this model's normals away from the viewer. Everything else is the same
    // for both, so any difference in colour comes from the light.
    back->setRotation3D({0.0f, 180.0f, 0.0f});
    for (Sprite3D* s : {front, back}) {
        s->setScale(10.0f);
        s->setPosition(600, 300);
        scene->addChild(s);
    }
    drawFrame();
    // The light comes from in front (+z): the face turned away gets only the ambient part.
    const engine::Color4B lit = front->getPartVertices(0)[0].color;
    const engine::Color4B shaded = back->getPartVertices(0)[0].color;
    EXPECT_GT(lit.r, 200);
    // White lit by the ambient part alone gives 0.55 * 255 = 140.25, stored as 140. The skinning
    // test relies on the same number.
    EXPECT_EQ(shaded.r, 140); // 0.55 of white
    EXPECT_EQ(lit.a, 255);
    // The node's colour tints the light.
    front->setColor({255, 0, 0});
    drawFrame();
    // The tint multiplies channel by channel: a green of 0 removes green altogether, while a red
    // of 255 leaves the lit red as it was.
    EXPECT_EQ(front->getPartVertices(0)[0].color.g, 0);
    EXPECT_EQ(front->getPartVertices(0)[0].color.r, lit.r);
}

TEST_F(Sprite3DTest, VertexColoursMultiplyIntoTheLitColour) {
    rendertest::GlbFixture coloured;
    // White, green, and white at half alpha.
    coloured.addColors<uint8_t>({255, 255, 255, 255, 0, 255, 0, 255, 255, 255, 255, 128}, 5121,
                                "VEC4");
    // Both models have the same geometry, scale and place and differ only in the vertex colours.
    // The plain one therefore supplies the expected lit colour for each corner.
    Sprite3D* plain = Sprite3D::createWithModel(
        engine::GltfLoader::load(rendertest::GlbFixture().build(), "plain.glb"));
    Sprite3D* tinted =
        Sprite3D::createWithModel(engine::GltfLoader::load(coloured.build(), "tint.glb"));
    ASSERT_TRUE(plain && tinted);
    engine::Scene* scene = runScene();
    for (Sprite3D* s : {plain, tinted}) {
        s->setScale(40.0f);
        s->setPosition(600, 300);
        scene->addChild(s);
    }
    drawFrame();
    const std::vector<engine::Vertex>& lit = plain->getPartVertices(0);
    const std::vector<engine::Vertex>& v = tinted->getPartVertices(0);
    EXPECT_EQ(v[0].color, lit[0].color) << "white leaves the lit colour";
    // The green vertex colour has no red or blue, so only the lit green is left, with full alpha.
    EXPECT_EQ(v[1].color, engine::Color4B(0, lit[1].color.g, 0, 255));
    // White at alpha 128 leaves the three lit channels alone and passes its alpha on to the
    // vertex.
    EXPECT_EQ(v[2].color, engine::Color4B(lit[2].color.r, lit[2].color.g, lit[2].color.b, 128));
    // One see-through vertex makes the part transparent: drawn after the opaque ones, without
    // depth writes.
    plain->removeFromParent();
    // With the opaque model removed, the single draw must belong to the tinted one. The references
    // into the plain model's vertices are not read after its removal.
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FALSE(draws[0].depthWrite);
}

TEST_F(Sprite3DTest, SkinnedMeshFollowsItsJoints) {
    rendertest::GlbFixture fixture;
    fixture.addSkin();
    Sprite3D* sprite =
        Sprite3D::createWithModel(engine::GltfLoader::load(fixture.build(), "skinned.glb"));
    ASSERT_TRUE(sprite);
    sprite->setPosition(600, 300);
    runScene()->addChild(sprite);
    // Fetches the vertices anew on each call, so it sees the latest pose even when no frame was
    // drawn since. A failed size check returns from the lambda only, which keeps the loop from
    // running past the end while the test goes on.
    const auto expectCorners = [&](const std::vector<Vec3>& corners, const char* when) {
        const std::vector<engine::Vertex>& vertices = sprite->getPartVertices(0);
        ASSERT_EQ(vertices.size(), corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_NEAR(vertices[i].position.x, corners[i].x, 1e-4f) << when << " corner " << i;
            EXPECT_NEAR(vertices[i].position.y, corners[i].y, 1e-4f) << when << " corner " << i;
            EXPECT_NEAR(vertices[i].position.z, corners[i].z, 1e-4f) << when << " corner " << i;
        }
    };
    // At rest the joints hold the triangle at its own positions, whatever the lid's transform.
    expectCorners({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}, "at rest");
    drawFrame();
    // Copied by value, because the vertices it comes from are coloured again after the root has
    // turned. It is compared with the turned colour at the end.
    const engine::Color4B facing = sprite->getPartVertices(0)[0].color;

    // The bone moves 4 to the right: the corner it holds half goes half as far.
    std::vector<engine::NodePose> pose = sprite->getPose();
    // The pose is a copy, so an edit takes effect only when it is handed back through setPose. The
    // third corner has half its weight on this bone: a move of 4 in x shifts it by 2, from (0, 2,
    // 0) to (2, 2, 0).
    pose[2].translation = {4, 2, 0};
    sprite->setPose(pose);
    expectCorners({{0, 0, 0}, {1, 0, 0}, {2, 2, 0}}, "bone moved");

    // The root turns half round about y (at x = 10): both joints swing with it, normals too.
    pose[0].rotation = engine::Quaternion(0, 1, 0, 0);
    sprite->setPose(pose);
    // Half a turn about the axis at x = 10 maps x to 20 - x, so 0, 1 and 2 become 20, 19 and 18.
    // The third corner starts from 2 and not 0, because the bone's earlier move is still in the
    // same pose.
    expectCorners({{20, 0, 0}, {19, 0, 0}, {18, 2, 0}}, "root turned");
    drawFrame();
    EXPECT_GT(facing.r, 140);
    EXPECT_EQ(sprite->getPartVertices(0)[0].color.r, 140) << "turned away: ambient light only";
}

TEST_F(Sprite3DTest, Animate3DPlaysForwardsAndBackwards) {
    allowCachedObjects();
    writeModel("chest.glb");
    engine::Scene* scene = runScene();
    Sprite3D* chest = Sprite3D::create("chest.glb");
    scene->addChild(chest);
    // Held by the test: the actions let go of it when they end.
    const engine::RefPtr<engine::Animation3D> animation(engine::Animation3D::create("chest.glb"));
    ASSERT_TRUE(animation);
    engine::Animate3D* open = engine::Animate3D::create(animation.get());
    EXPECT_FLOAT_EQ(open->getDuration(), 1.0f);
    chest->runAction(open);
    // Thirty frames are half of the one-second clip, so x is half way from 0 to 2. One frame moves
    // it by 2 / 60, about 0.033, so the tolerance of 0.02 does not let a whole frame slip by.
    for (int frame = 0; frame < 30; ++frame) {
        drawFrame();
    }
    EXPECT_NEAR(chest->getPose()[1].translation.x, 1.0f, 0.02f);
    // Together with the first 30 this makes 70 frames, ten past the end, so the pose has to stay
    // after the action has finished.
    for (int frame = 0; frame < 40; ++frame) {
        drawFrame();
    }
    EXPECT_EQ(chest->getPose()[1].translation, Vec3(2, 4, 6)) << "keeps the last pose";

    engine::Animate3D* close = engine::Animate3D::create(animation.get());
    // The sign sets the direction and the size sets the pace: at -2 the clip runs from its end to
    // its start in 1 / 2 = 0.5 seconds. That is 30 frames, so 15 of them reach the middle.
    close->setSpeed(-2.0f);
    EXPECT_FLOAT_EQ(close->getDuration(), 0.5f);
    chest->runAction(close);
    for (int frame = 0; frame < 15; ++frame) {
        drawFrame();
    }
    EXPECT_NEAR(chest->getPose()[1].translation.x, 1.0f, 0.02f);
    for (int frame = 0; frame < 20; ++frame) {
        drawFrame();
    }
    EXPECT_EQ(chest->getPose()[1].translation, Vec3(0, 0, 0));
    EXPECT_EQ(chest->getNumberOfRunningActions(), 0u);

    // Another model's animation does not touch this one.
    testsupport::LogCapture logs;
    // This model was built in memory and not loaded from the animation's file, so the action has
    // nothing to match and reports that.
    Sprite3D* other = Sprite3D::createWithModel(twoLayers());
    scene->addChild(other);
    other->runAction(engine::Animate3D::create(animation.get()));
    drawFrame();
    EXPECT_TRUE(logs.contains("is not a 3-D model of the animation's file"));
}

// How a model is set up, applied alike to one drawn frame after frame and to a new one.
struct ModelSetup {
    // The fields start as a white, opaque, back-culled model in the 2-D queue. A negative x scale
    // mirrors it.
    Vec3 rotation;
    engine::Color3B colour{255, 255, 255};
    uint8_t opacity = 255;
    bool twoDQueue = true;
    bool cull = true;
    engine::RenderDevice::CullFace culled = engine::RenderDevice::CullFace::BACK;
    float scaleX = 50.0f;

    // Sets the whole state each time, including what did not change. The kept node thus gets the
    // same calls as a new one, and repeated values must do no harm.
    void applyTo(Sprite3D& model) const {
        model.setRotation3D(rotation);
        model.setColor(colour);
        model.setOpacity(opacity);
        model.setForce2DQueue(twoDQueue);
        model.setCullFaceEnabled(cull);
        model.setCullFace(culled);
        model.setScale(scaleX, 50.0f);
        model.setPosition(600, 300);
    }
};

TEST_F(Sprite3DTest, AModelDrawnAgainAfterAChangeDrawsWhatANewOneWould) {
    struct Step {
        const char* what;
        void (*change)(ModelSetup&);
    };
    // The changes add up, because each step edits the same setup. The half turn from "turned
    // away", for example, is still in force in the steps after it, and the last one combines it
    // with culled front faces and a mirrored x.
    const Step steps[] = {
        {"as set up", [](ModelSetup&) {}},
        {"unchanged", [](ModelSetup&) {}},
        {"turned a little",
         [](ModelSetup& s) {
             s.rotation = {0.0f, 30.0f, 0.0f};
         }},
        {"turned away",
         [](ModelSetup& s) {
             s.rotation = {0.0f, 180.0f, 0.0f};
         }},
        {"front faces culled",
         [](ModelSetup& s) { s.culled = engine::RenderDevice::CullFace::FRONT; }},
        {"culling off", [](ModelSetup& s) { s.cull = false; }},
        {"tinted",
         [](ModelSetup& s) {
             s.colour = {255, 0, 0};
         }},
        {"half transparent", [](ModelSetup& s) { s.opacity = 128; }},
        {"in the 3-D group", [](ModelSetup& s) { s.twoDQueue = false; }},
        {"back in the 2-D queue", [](ModelSetup& s) { s.twoDQueue = true; }},
        {"culling on, mirrored",
         [](ModelSetup& s) {
             s.cull = true;
             s.scaleX = -50.0f;
         }},
    };
    engine::Scene* scene = runScene();
    Sprite3D* kept = Sprite3D::createWithModel(twoLayers());
    scene->addChild(kept);
    ModelSetup setup;
    for (const Step& step : steps) {
        step.change(setup);
        setup.applyTo(*kept);
        // Only the new node is sure to hold nothing from an earlier frame, which makes it the
        // reference. Both are drawn in the same frame, so camera and light are equal for them.
        Sprite3D* fresh = Sprite3D::createWithModel(twoLayers());
        setup.applyTo(*fresh);
        scene->addChild(fresh);
        drawFrame();
        EXPECT_EQ(kept->getDrawnTriangleCount(), fresh->getDrawnTriangleCount()) << step.what;
        EXPECT_EQ(kept->getDrawnIndices(0), fresh->getDrawnIndices(0)) << step.what;
        const std::vector<engine::Vertex>& a = kept->getPartVertices(0);
        const std::vector<engine::Vertex>& b = fresh->getPartVertices(0);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].color, b[i].color) << step.what << ", vertex " << i;
        }
        // Taken out again so that the next step compares the kept node with just one new node.
        fresh->removeFromParent();
    }
    // The camera moves; the model stays.
    engine::Camera* camera = engine::Camera::createPerspective(60.0f, 16.0f / 9.0f, 1.0f, 5000.0f);
    // The camera and the node share this flag, so from here on the kept model is drawn through the
    // camera that moves.
    camera->setCameraFlag(engine::CameraFlag::USER1);
    camera->setPosition3D(Vec3(600, 300, 800));
    scene->addChild(camera);
    const auto mask = static_cast<unsigned short>(engine::CameraFlag::USER1);
    kept->setCameraMask(mask);
    // Draws the kept model once from the first place, so it holds a result from an older view when
    // the loop starts moving the camera.
    drawFrame();
    for (const Vec3& place : {Vec3(900, 300, 400), Vec3(600, 300, -800), Vec3(300, 600, 100)}) {
        // Place first, then aim, since the direction to the target depends on where the camera
        // stands. The place at z = -800 looks at the layers from the other side, which changes
        // both the visible faces and the order of depth.
        camera->setPosition3D(place);
        camera->lookAt(Vec3(600, 300, 0));
        Sprite3D* fresh = Sprite3D::createWithModel(twoLayers());
        setup.applyTo(*fresh);
        fresh->setCameraMask(mask);
        scene->addChild(fresh);
        drawFrame();
        EXPECT_EQ(kept->getDrawnIndices(0), fresh->getDrawnIndices(0))
            << "camera at " << place.x << ", " << place.y << ", " << place.z;
        fresh->removeFromParent();
    }
}

TEST_F(Sprite3DTest, MissingModelGivesNoNode) {
    testsupport::LogCapture logs;
    EXPECT_EQ(Sprite3D::create("no_such_model.c3b"), nullptr);
    // The text begins with the four letters that open a binary glTF file but has no valid header
    // after them. Loading must fail on the content and name the file in the log.
    folder().write("broken.c3b", std::string("glTF but not really"));
    EXPECT_EQ(Sprite3D::create("broken.c3b"), nullptr);
    EXPECT_TRUE(logs.contains("model 'broken.c3b' cannot be loaded"));
}

} // namespace
