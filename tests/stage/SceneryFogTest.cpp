/*
 * Checks the fog program of the two scenery handlers, running the same tests for NatureHandler and
 * ArchitectureHandler. One test loses and recreates the render context and follows the program
 * from the handler to its sprites and on to the recorded draw calls. The other takes the shader
 * files away and expects creation to fail with a log entry. Both build on SceneryFixture, which
 * supplies the shaders, the frames and the recording device.
 */
#include "stage/SceneryFog.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shaders/GLProgram.h"
#include "stage/ArchitectureHandler.h"
#include "stage/NatureHandler.h"
#include "stage/SceneryFixture.h"
#include "support/LogCapture.h"

namespace {

using tavelorn::ArchitectureHandler;
using tavelorn::NatureHandler;

template <typename Handler>
class SceneryFogTest : public stagetest::SceneryFixture {
protected:
    // Gives each handler the component it reads. slope(4, x0) places four items 5 apart, so
    // segment(100) has them at x 100, 105, 110 and 115.
    static std::shared_ptr<copperleaf::modules::Entity> segment(float x0) {
        return std::is_same_v<Handler, NatureHandler> ? withNature(slope(4, x0))
                                                      : withArchitecture(slope(4, x0));
    }
};

using Handlers = ::testing::Types<NatureHandler, ArchitectureHandler>;
TYPED_TEST_SUITE(SceneryFogTest, Handlers);

TYPED_TEST(SceneryFogTest, AfterAContextLossOldAndNewSpritesUseTheRebuiltProgram) {
    TypeParam* handler = TypeParam::create();
    ASSERT_NE(handler, nullptr);
    this->runScene()->addChild(handler);
    handler->push(this->segment(0.0f));
    ASSERT_EQ(handler->getSpriteGroups().back().size(), 4u);
    // Kept only to compare addresses after the context is recreated.
    const engine::GLProgramState* before = handler->getGLProgramState();

    engine::Renderer::getInstance()->recreateContext();
    engine::GLProgramState* after = handler->getGLProgramState();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "a program state of its own, made again";
    EXPECT_TRUE(this->device_->isProgram(after->getGLProgram()->getProgram()));
    // Adds sprites made after the loss, so the loop covers both those and the four made before it.
    handler->push(this->segment(100.0f));
    for (const auto& group : handler->getSpriteGroups()) {
        for (const auto& sprite : group) {
            EXPECT_EQ(sprite->getGLProgramState(), after);
        }
    }
    // The draws use it too, and nothing of the lost context.
    int fogged = 0;
    for (const auto& call : this->drawFrame()) {
        fogged += call.program == after->getGLProgram()->getProgram() ? 1 : 0;
    }
    // Guards against an empty pass: without fogged draws, the misuse count below would prove
    // little.
    EXPECT_GT(fogged, 0);
    EXPECT_EQ(this->device_->getMisuseCount(), 0u);
}

TYPED_TEST(SceneryFogTest, WithoutItsShaderTheHandlerIsNotMadeAndSaysWhy) {
    // Replaces the whole search path, including the shader folder added in SetUp, with the test's
    // own folder, so the fog shader cannot be found.
    engine::FileUtils::getInstance().setSearchPaths({this->folder().path().string()});
    testsupport::LogCapture log;
    EXPECT_EQ(TypeParam::create(), nullptr);
    EXPECT_TRUE(log.contains("sprite_fog.vert"));
}

} // namespace
