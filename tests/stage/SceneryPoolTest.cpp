// The scenery of a run draws every sprite from Sprite2D's fixed pool. Measured here over long
// generated stretches, exchanged as the gameplay layer does (pop every handler, push the next
// segment of each stream, the popped sprites let go of at the end of that frame): the pool
// must never run out, or plants and temples would go missing. Each stretch is longer than ten
// minutes of running at 40 units a second, faster than the hero keeps up for long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/math/Random.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/sprites/Sprite2D.h"
#include "stage/ArchitectureHandler.h"
#include "stage/NatureHandler.h"
#include "stage/SceneryFixture.h"
#include "stage/SceneryStreams.h"
#include "support/LogCapture.h"

namespace {

using engine::Sprite2D;
using tavelorn::ArchitectureHandler;
using tavelorn::NatureHandler;

class SceneryPoolTest : public stagetest::SceneryFixture {};

TEST_F(SceneryPoolTest, LongGeneratedRunsNeverUseUpThePool) {
    struct Case {
        uint32_t seed;
        bool tutorial;
    };
    constexpr int exchanges = 150;
    constexpr float ten_minutes_of_running = 600.0f * 40.0f;
    size_t worst = 0;
    float shortest = 0.0f;
    for (const Case c :
         {Case{1, false}, Case{7, false}, Case{42, false}, Case{2026, false}, Case{3, true}}) {
        SCOPED_TRACE(c.seed);
        engine::Random::seed(c.seed);
        srand48(c.seed);
        engine::Scene* scene = runScene();
        NatureHandler* foreground = NatureHandler::create();
        NatureHandler* nearNature = NatureHandler::create();
        ArchitectureHandler* nearArchitecture = ArchitectureHandler::create();
        NatureHandler* farNature = NatureHandler::create();
        ArchitectureHandler* farArchitecture = ArchitectureHandler::create();
        ASSERT_TRUE(foreground && nearNature && nearArchitecture && farNature && farArchitecture);
        for (engine::Node* handler : std::vector<engine::Node*>{
                 foreground, nearNature, nearArchitecture, farNature, farArchitecture}) {
            scene->addChild(handler);
        }
        stagetest::SceneryStreams streams(c.seed, c.tutorial);
        auto push = [&] {
            const stagetest::SceneryStreams::Segments s = streams.next();
            foreground->push(s.terrain);
            nearNature->push(s.near);
            nearArchitecture->push(s.near);
            farNature->push(s.far);
            farArchitecture->push(s.far);
        };
        auto pop = [&] {
            foreground->pop();
            nearNature->pop();
            nearArchitecture->pop();
            farNature->pop();
            farArchitecture->pop();
        };
        frames(1);
        Sprite2D::resetPoolPeak();
        testsupport::LogCapture log;
        push();
        push();
        frames(1);
        size_t placed = 0;
        float from = 0.0f;
        float to = 0.0f;
        for (int i = 0; i < exchanges; ++i) {
            pop();
            push();
            const auto& outline = streams.last().terrain->vector->outline;
            ASSERT_FALSE(outline.empty());
            from = i == 0 ? outline.front().x : from;
            to = outline.back().x;
            placed += foreground->getSpriteGroups().back().size();
            frames(1);
        }
        EXPECT_FALSE(log.contains("pooled sprites are in use"));
        EXPECT_GT(placed, static_cast<size_t>(exchanges)) << "the stretch has plants at all";
        EXPECT_GT(to - from, ten_minutes_of_running);
        shortest = shortest == 0.0f ? to - from : std::min(shortest, to - from);
        worst = std::max(worst, Sprite2D::getPoolPeak());
        EXPECT_LT(Sprite2D::getPoolPeak(), Sprite2D::pool_size);
        runScene(); // the handlers go with their scene, their sprites with them
        frames(1);
    }
    RecordProperty("pool_peak", static_cast<int>(worst));
    std::printf("scenery: at most %zu of %zu pooled sprites in use at once over stretches of "
                "%.0f units or more\n",
                worst, Sprite2D::pool_size, double(shortest));
    EXPECT_EQ(Sprite2D::getPoolInUse(), 0u);
}

} // namespace
