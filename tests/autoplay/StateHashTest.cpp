/*
 * Checks a hash taken from a number, a scene and the two process-wide random sources,
 * engine::Random and the C library's lrand48(). The same state has to give the same value, a
 * change in any tested source a different one, and taking the hash must leave both sources where
 * they were. SetUp seeds both, since their state outlasts a test.
 */
#include "autoplay/StateHash.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/math/Random.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"

namespace {

class StateHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Random::seed(5);
        srand48(5);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    engine::Scene* scene = nullptr;
};

TEST_F(StateHashTest, TheSameStateHashesTheSameAndTakingItChangesNothing) {
    const uint64_t first = tavelorn::StateHash::of(10, scene);
    EXPECT_EQ(tavelorn::StateHash::of(10, scene), first);
    // Taking the hash must not move either random source: the game's next draws are the same.
    engine::Random::seed(5);
    srand48(5);
    // These draws are recorded with no hash taken after seeding; the same seed followed by a hash
    // must give them again.
    const uint32_t nextShared = engine::Random::next();
    const long nextLrand = lrand48();
    engine::Random::seed(5);
    srand48(5);
    (void)tavelorn::StateHash::of(10, scene);
    EXPECT_EQ(engine::Random::next(), nextShared);
    EXPECT_EQ(lrand48(), nextLrand);
}

TEST_F(StateHashTest, EachSourceOfTheStateChangesIt) {
    const uint64_t base = tavelorn::StateHash::of(10, scene);
    EXPECT_NE(tavelorn::StateHash::of(11, scene), base);
    (void)engine::Random::next();
    const uint64_t afterShared = tavelorn::StateHash::of(10, scene);
    EXPECT_NE(afterShared, base);
    (void)lrand48();
    // Compared with the hash taken just before the lrand48() draw, not with base, so that draw
    // alone accounts for the difference.
    EXPECT_NE(tavelorn::StateHash::of(10, scene), afterShared);
    scene->setName("Gameplay");
    EXPECT_NE(tavelorn::StateHash::of(10, scene), afterShared);
}

TEST_F(StateHashTest, ASceneWithoutARunHasNoGameLayer) {
    EXPECT_EQ(tavelorn::StateHash::findGameLayer(scene), nullptr);
    // A null scene is accepted and gives null too.
    EXPECT_EQ(tavelorn::StateHash::findGameLayer(nullptr), nullptr);
}

} // namespace
