#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/objects/CreateObject.h"
#include "engine/base/objects/Ref.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"

namespace enginetest {

/// Every test starts from a clean Director and must leave no engine object alive: the count of
/// live Ref objects after the final reset must equal the count before the test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        liveBefore_ = engine::Ref::getLiveObjectCount();
    }

    void TearDown() override {
        director()->reset();
        EXPECT_EQ(engine::Ref::getLiveObjectCount(), liveBefore_) << "engine objects leaked";
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    /// Frames at the fixed 1/60 s.
    static void frames(int count) { director()->runHeadless(count); }

    /// A new running scene.
    static engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }

    /// For probes: it outlives the final reset, which may still make them write.
    std::vector<std::string> journal;

private:
    size_t liveBefore_ = 0;
};

/// A node that writes what happens to it into a shared journal ("name:update", "name:enter",
/// "name:exit") and counts its updates.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create(const std::string& name, std::vector<std::string>* journal = nullptr) {
        return engine::createObject<ProbeNode>(name, journal);
    }

    using Node::init;
    bool init(const std::string& name, std::vector<std::string>* journal) {
        setName(name);
        journal_ = journal;
        return true;
    }

    void onEnter() override {
        Node::onEnter();
        note("enter");
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
        note("update");
        if (onUpdate) {
            onUpdate(dt);
        }
    }

    int updates = 0;
    float lastDt = 0.0f;
    std::function<void(float)> onUpdate;

private:
    void note(const char* what) {
        if (journal_ != nullptr) {
            journal_->push_back(getName() + ":" + what);
        }
    }

    std::vector<std::string>* journal_ = nullptr;
};

} // namespace enginetest
