/*
 * Creates terrain mesh handlers, pushes and pops segments and checks what they draw through a
 * recording render device, which keeps each draw call, texture setting and shader source for
 * inspection. Most tests use small hand-made segments with known numbers, while the drawing-order
 * test takes generated ones. Slot bookkeeping is compared as short text built by describe, and
 * drawing is judged from the calls whose owner is the handler. The fixture writes both textures to
 * a test folder and adds the shader folder to the search paths, and both must be in place before a
 * handler is created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/device/GLEnums.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shaders/GLProgram.h"
#include "modules/Entity.h"
#include "modules/MeshComponent.h"
#include "modules/MeshLayerComponent.h"
#include "stage/MeshHandler.h"
#include "stage/TerrainSegments.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using copperleaf::modules::Entity;
using copperleaf::modules::MeshComponent;
using copperleaf::modules::MeshLayerComponent;
using engine::RenderDevice;
using tavelorn::MeshData;
using tavelorn::MeshHandler;

// A segment from x0 to x0 + 100 with strips of `vertices` vertices; without a grass band when
// `layer` is false.
std::shared_ptr<Entity> segment(float x0, int vertices = 6, bool layer = true) {
    // Vertices alternate between surface and bottom, as a triangle strip needs: for x0 = 100 they
    // run (100, 0), (100, -80), (105, 0), (105, -80) and so on. Six vertices reach only x0 + 10,
    // although start and end span 100 units. That is enough here, because the box test reads start
    // and end and the draw tests count vertices.
    auto entity = std::make_shared<Entity>();
    auto fill = [&](MeshComponent& mesh) {
        mesh.start = {x0, -0.2f * x0};
        mesh.end = {x0 + 100.0f, -0.2f * (x0 + 100.0f)};
        for (int i = 0; i < vertices; ++i) {
            const int column = i / 2; // a surface and a bottom vertex each
            mesh.vertices.push_back(
                {x0 + static_cast<float>(column) * 5.0f, i % 2 ? -80.0f : 0.0f});
            mesh.texCoords.push_back({static_cast<float>(i), 0.0f});
        }
    };
    fill(*entity->addComponent<MeshComponent>());
    if (layer) {
        fill(*entity->addComponent<MeshLayerComponent>());
    }
    return entity;
}

class MeshHandlerTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The sides are powers of two, which core OpenGL ES 2 requires for textures that repeat or
        // have mipmaps.
        folder().write("rock.png", solidPng(8, 8, {120, 90, 60, 255}));
        folder().write("grass_layer.png", solidPng(8, 8, {60, 160, 40, 255}));
        engine::FileUtils::getInstance().addSearchPath(TAVELORN_ASSETS_DIR "/common/shaders");
    }

    // The handler in a running scene.
    MeshHandler* onStage() {
        MeshHandler* handler = MeshHandler::create();
        // EXPECT instead of ASSERT, because a fatal assertion can only be used in a function that
        // returns void. The caller gets null and has to check it.
        EXPECT_NE(handler, nullptr);
        if (handler != nullptr) {
            runScene()->addChild(handler);
        }
        return handler;
    }

    // This frame's draws of the handler.
    std::vector<engine::RecordingDevice::DrawCall> drawsOf(const MeshHandler* handler) {
        std::vector<engine::RecordingDevice::DrawCall> mine;
        // Each call renders a new frame, so the result shows the handler's state now and not at
        // the last push. Calls of other nodes are dropped.
        for (const auto& call : drawFrame()) {
            if (call.owner == handler) {
                mine.push_back(call);
            }
        }
        return mine;
    }

    // The slots as "<segment><+ in use, - free>", segments named by their start (A at 0, B at
    // 100...; "." for an empty slot), then the components held, by segment.
    static std::string describe(const MeshHandler& handler) {
        // The letter is 'A' plus start.x / 100, so a start of 200 gives 'C'. This only reads well
        // for starts that are multiples of 100 from 0 upwards. A grass band gets a trailing
        // apostrophe in the component list, while a slot is named by its first component alone.
        auto name = [](const std::shared_ptr<MeshComponent>& mesh) {
            return mesh ? std::string(1, static_cast<char>('A' + mesh->start.x / 100.0f))
                        : std::string(".");
        };
        std::string text;
        for (const auto& slot : handler.getMeshData()) {
            text += name(slot->components[0]) + (slot->inUse ? "+ " : "- ");
        }
        text += "|";
        for (const auto& mesh : handler.getComponents()) {
            text += " " + name(mesh) + (mesh->isLayer ? "'" : "");
        }
        return text;
    }
};

TEST_F(MeshHandlerTest, InitMakesTheFogProgramAndRepeatingTexturesSampledByScreenDensity) {
    struct Case {
        float dpi;
        uint32_t minFilter;
    };
    // 299 and 300 sit on either side of the switch: below 300 dpi the textures are minified
    // through mipmaps, from 300 on with plain linear filtering.
    for (const Case& c : {Case{160.0f, engine::gl::NEAREST_MIPMAP_NEAREST},
                          Case{299.0f, engine::gl::NEAREST_MIPMAP_NEAREST},
                          Case{300.0f, engine::gl::LINEAR}, Case{480.0f, engine::gl::LINEAR}}) {
        SCOPED_TRACE(c.dpi);
        // Set before create(), which picks the filter while it prepares the textures.
        director()->setScreenDpi(c.dpi);
        MeshHandler* handler = MeshHandler::create();
        ASSERT_NE(handler, nullptr);
        ASSERT_NE(handler->getGLProgramState(), nullptr);
        const RenderDevice::Handle program =
            handler->getGLProgramState()->getGLProgram()->getProgram();
        // Finding v_fog in the vertex source shows that the fog shader was built and not some
        // default program.
        EXPECT_NE(device_->getVertexSource(program).find("v_fog"), std::string::npos);
        EXPECT_EQ(handler->getMeshData().size(), 2u);
        for (engine::Texture2D* texture : {handler->getBodyTexture(), handler->getLayerTexture()}) {
            ASSERT_NE(texture, nullptr);
            const engine::TextureParams params = device_->getTextureParameters(texture->getName());
            EXPECT_EQ(params.minFilter, c.minFilter);
            EXPECT_EQ(params.magFilter, engine::gl::LINEAR);
            EXPECT_EQ(params.wrapS, engine::gl::REPEAT);
            EXPECT_EQ(params.wrapT, engine::gl::REPEAT);
            // Mipmaps are expected in all four cases, even where the LINEAR filter does not read
            // them.
            EXPECT_TRUE(device_->hasMipmaps(texture->getName()));
        }
        EXPECT_NE(handler->getBodyTexture()->getPath().find("rock.png"), std::string::npos);
        EXPECT_NE(handler->getLayerTexture()->getPath().find("grass_layer.png"), std::string::npos);
    }
    // Puts back the first case's density, so that the last case's 480 does not stay in the
    // director.
    director()->setScreenDpi(160.0f);
}

TEST_F(MeshHandlerTest, WithoutItsTexturesOrShaderTheHandlerIsNotMadeAndSaysWhy) {
    std::filesystem::remove(folder().file("grass_layer.png"));
    {
        // The inner scope ends this capture before the second attempt, so each message is looked
        // for in the log of its own attempt.
        testsupport::LogCapture log;
        EXPECT_EQ(MeshHandler::create(), nullptr);
        EXPECT_TRUE(log.contains("grass_layer.png could not be loaded"));
    }
    // Only the test folder is searched now, so the shader files cannot be found. The grass image
    // is still gone as well, and the message about the shader must come all the same.
    engine::FileUtils::getInstance().setSearchPaths({folder().path().string()});
    testsupport::LogCapture log;
    EXPECT_EQ(MeshHandler::create(), nullptr);
    EXPECT_TRUE(log.contains("terrain shader mesh_fog.vert / mesh_fog.frag could not be built"));
}

TEST_F(MeshHandlerTest, SegmentsTakeTheTwoSlotsInTurnAndLeaveFirstInFirstOut) {
    // '+' pushes the segment starting at 100 x its letter's place ("+C" starts at 200), "+n"
    // one without a grass band, '-' pops.
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::string expected;
    };
    // Slots are handed out in turn, and a pop frees the slot whose turn is next. After +A and +B
    // that is slot 0, which held A, so C then goes there: "C+ B+". After +A alone the turn is at
    // slot 1, so the pop empties the component list but leaves slot 0 marked as in use. A segment
    // that gets no slot adds no components either.
    const std::vector<Case> cases = {
        {"start-up fills both", {"+A", "+B"}, "A+ B+ | A A' B B'"},
        {"an exchange reuses the first segment's slot",
         {"+A", "+B", "-", "+C"},
         "C+ B+ | B B' C C'"},
        {"two exchanges alternate", {"+A", "+B", "-", "+C", "-", "+D"}, "C+ D+ | C C' D D'"},
        {"popping the only segment frees the other slot", {"+A", "-"}, "A+ .- |"},
        {"a segment without its grass band takes no slot", {"+A", "+n"}, "A+ .- | A A'"},
        {"no slot for a third segment", {"+A", "+B", "+C"}, "A+ B+ | A A' B B'"},
        {"nothing pushed, nothing popped", {"-"}, ".- .- |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new handler for each case, so that the turn starts at slot 0 and nothing is left from
        // the case before.
        MeshHandler* handler = MeshHandler::create();
        ASSERT_NE(handler, nullptr);
        testsupport::LogCapture log;
        for (const std::string& step : c.steps) {
            if (step == "-") {
                handler->pop();
            } else if (step == "+n") {
                // A start of 900 would show as 'J' in the text if this segment got into a slot or
                // the component list.
                handler->push(segment(900.0f, 6, false));
            } else {
                handler->push(segment(100.0f * static_cast<float>(step[1] - 'A')));
            }
        }
        EXPECT_EQ(describe(*handler), c.expected);
    }
}

TEST_F(MeshHandlerTest, EachVisibleSegmentDrawsItsBodyThenItsGrassAsTexturedStrips) {
    stagetest::TerrainSegments segments;
    const auto first = segments.next();
    const auto second = segments.next();
    MeshHandler* handler = onStage();
    ASSERT_NE(handler, nullptr);
    handler->push(first);
    handler->push(second);
    const auto draws = drawsOf(handler);
    // Two segments with two strips each. The order matters, because the blended grass has to be
    // drawn over the rock of its own segment.
    ASSERT_EQ(draws.size(), 4u);
    const RenderDevice::Handle rock = handler->getBodyTexture()->getName();
    const RenderDevice::Handle grass = handler->getLayerTexture()->getName();
    const RenderDevice::Handle program = handler->getGLProgramState()->getGLProgram()->getProgram();
    // Listed in the expected drawing order, so that an even index means a rock body and an odd one
    // a grass band.
    const std::shared_ptr<MeshComponent> strips[4] = {
        first->findComponent<MeshComponent>(), first->findComponent<MeshLayerComponent>(),
        second->findComponent<MeshComponent>(), second->findComponent<MeshLayerComponent>()};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].mode, RenderDevice::Primitive::TRIANGLE_STRIP);
        EXPECT_FALSE(draws[i].indexed);
        EXPECT_EQ(draws[i].first, 0);
        ASSERT_GT(strips[i]->vertices.size(), 20u) << "a generated strip";
        EXPECT_EQ(draws[i].count, static_cast<int>(strips[i]->vertices.size()));
        EXPECT_EQ(draws[i].texture, i % 2 == 0 ? rock : grass);
        EXPECT_EQ(draws[i].program, program);
        EXPECT_EQ(draws[i].attribs,
                  RenderDevice::ATTRIB_FLAG_POSITION | RenderDevice::ATTRIB_FLAG_TEX_COORD);
        EXPECT_TRUE(draws[i].blend) << "the grass band's fringe is see-through";
    }
    EXPECT_EQ(device_->getMisuseCount(), 0u);
}

TEST_F(MeshHandlerTest, BoxesCoverEverythingAboveAndBelowSoASegmentOutOfViewIsNotDrawn) {
    MeshHandler* handler = onStage();
    ASSERT_NE(handler, nullptr);
    // Moved before the push, because the boxes are read straight after it, with no frame in
    // between, and must already contain this offset.
    handler->setPosition(engine::Vec2(10.0f, 5.0f));
    const auto visible = segment(100.0f);
    handler->push(visible);
    const auto body = visible->findComponent<MeshComponent>();
    const auto layer = visible->findComponent<MeshLayerComponent>();
    // The segment runs from (100, -20) to (200, -40). The handler's offset of 10 turns x into 110
    // to 210. In y the box goes from the lower end minus 8192 to the upper end plus 8192, each
    // shifted by 5, so only the x range decides whether a segment is in view.
    const tavelorn::Aabb expectedBody{{110.0f, -40.0f - 8192.0f + 5.0f, 0.0f},
                                      {210.0f, -20.0f + 8192.0f + 5.0f, 1.0f}};
    EXPECT_EQ(body->boundingBox, expectedBody);
    EXPECT_FLOAT_EQ(layer->boundingBox.min.z, 0.0f);
    EXPECT_FLOAT_EQ(layer->boundingBox.max.z, 500.0f);
    EXPECT_FLOAT_EQ(layer->boundingBox.min.x, 110.0f);
    EXPECT_EQ(drawsOf(handler).size(), 2u);

    // With a single segment pushed, this pop frees slot 1, so the visible segment stays in slot 0
    // and is still drawn. The far one then takes slot 1 and ends at x = -4890, outside the view.
    // The second pop frees slot 0, which leaves nothing to draw.
    handler->pop();
    handler->push(segment(-5000.0f)); // far to the left of the view
    EXPECT_EQ(drawsOf(handler).size(), 2u) << "only the visible segment";
    handler->pop();
    EXPECT_EQ(drawsOf(handler).size(), 0u) << "the visible one left the stage";
}

TEST_F(MeshHandlerTest, StripsTheBuffersCannotHoldAreCutToWhatCanBeDrawnAndSaySo) {
    struct Case {
        const char* name;
        int vertices;
        int texCoords;
        int drawn;
        const char* log;
    };
    // The drawn count is the smallest of the vertex count, the texture coordinate count and the
    // buffer's 1000: 1200 gives 1000, and 6 with 5 gives 5.
    const std::vector<Case> cases = {
        {"longer than the buffers", 1200, 1200, 1000,
         "strip of 1200 vertices cut to the buffer's 1000"},
        {"fewer texture coordinates", 6, 5, 5, "strip has 6 vertices but 5 texture coordinates"},
        {"empty", 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshHandler* handler = onStage();
        ASSERT_NE(handler, nullptr);
        const auto entity = segment(0.0f, c.vertices);
        for (const auto& component : entity->components) {
            // The cast holds because segment() adds only mesh components. Body and grass are both
            // resized, so both strips must come out cut.
            static_cast<MeshComponent&>(*component).texCoords.resize(c.texCoords);
        }
        testsupport::LogCapture log;
        handler->push(entity);
        if (c.log != nullptr) {
            EXPECT_TRUE(log.contains(c.log));
        }
        const auto draws = drawsOf(handler);
        // An empty strip must cause no draw call at all, not one with a count of zero.
        ASSERT_EQ(draws.size(), c.drawn > 0 ? 2u : 0u);
        for (const auto& draw : draws) {
            EXPECT_EQ(draw.count, c.drawn);
        }
        EXPECT_EQ(device_->getMisuseCount(), 0u);
        handler->removeFromParent();
    }
}

TEST_F(MeshHandlerTest, AfterAContextLossTheSameStripsAreDrawnWithRebuiltObjects) {
    // Running, and paused (a pause dialog was up when the app went to the background).
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        MeshHandler* handler = onStage();
        ASSERT_NE(handler, nullptr);
        // Different lengths, 10 and 8, so that strips swapped between the slots during the rebuild
        // would show up in the counts.
        handler->push(segment(0.0f, 10));
        handler->push(segment(100.0f, 8));
        const auto before = drawsOf(handler);
        ASSERT_EQ(before.size(), 4u);
        if (paused) {
            handler->pause();
        }
        // Kept only for comparing addresses after the context has been made again.
        const engine::GLProgramState* oldState = handler->getGLProgramState();
        engine::Renderer::getInstance()->recreateContext();
        // A paused handler is not held to an immediate rebuild. For it, only the next drawn frame
        // has to be right.
        if (!paused) {
            // Rebuilt on the engine's event, before any frame.
            EXPECT_NE(handler->getGLProgramState(), oldState) << "a program state of its own";
            // The slots keep texture handles of their own, so these must be renewed along with the
            // handler's textures, or the strips would be drawn with handles from the old context.
            EXPECT_EQ(handler->getMeshData()[0]->bodyTexture, handler->getBodyTexture()->getName());
            EXPECT_EQ(handler->getMeshData()[1]->layerTexture,
                      handler->getLayerTexture()->getName());
        }
        const auto after = drawsOf(handler);
        ASSERT_EQ(after.size(), 4u);
        const RenderDevice::Handle rock = handler->getBodyTexture()->getName();
        EXPECT_NE(rock, before[0].texture) << "the textures were made again";
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(after[i].count, before[i].count);
            EXPECT_EQ(after[i].texture, i % 2 == 0 ? rock : handler->getLayerTexture()->getName());
            EXPECT_EQ(after[i].program, handler->getGLProgramState()->getGLProgram()->getProgram());
            // Matching the handler's program is not enough: the handle must also be one that the
            // device knows after the loss.
            EXPECT_TRUE(device_->isProgram(after[i].program));
        }
        EXPECT_EQ(device_->getMisuseCount(), 0u);
        handler->removeFromParent();
    }
}

} // namespace
