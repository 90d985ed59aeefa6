#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"

namespace testsupport {

/// Every test starts from a clean Director and must leave no engine object alive: the count of
/// live Ref objects after the final reset must equal the count before the test.
class DirectorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// What singletons keep on a test's behalf (caches), let go of before the count.
    virtual void releaseCaches() {}

    /// For a test that makes what the engine keeps for the whole run (models and their
    /// textures, particle textures from embedded data, programs of its own): those outlive the
    /// test, so its live objects are not counted.
    void allowCachedObjects() { countsLiveObjects_ = false; }

    static engine::Director* director();
    /// Frames at the fixed 1/60 s.
    static void frames(int count);
    /// A new blank scene, running at once.
    static engine::Scene* runScene();

private:
    size_t liveBefore_ = 0;
    bool countsLiveObjects_ = true;
};

} // namespace testsupport
