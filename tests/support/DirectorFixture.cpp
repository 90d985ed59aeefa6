/*
 * Resets the shared Director around each test and compares the engine's live object count before
 * and after.
 */
#include "support/DirectorFixture.h"

#include "engine/base/objects/Ref.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"

namespace testsupport {

void DirectorFixture::SetUp() {
    director()->reset();
    // Counted after the reset, so objects an earlier test left with the Director don't raise the
    // baseline and hide a leak.
    liveBefore_ = engine::Ref::getLiveObjectCount();
}

void DirectorFixture::TearDown() {
    director()->reset();
    releaseCaches();
    if (countsLiveObjects_) {
        EXPECT_EQ(engine::Ref::getLiveObjectCount(), liveBefore_) << "engine objects leaked";
    }
}

engine::Director* DirectorFixture::director() {
    return engine::Director::getInstance();
}

void DirectorFixture::frames(int count) {
    director()->runHeadless(count);
}

engine::Scene* DirectorFixture::runScene() {
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    return scene;
}

} // namespace testsupport
