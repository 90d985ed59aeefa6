#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/objects/CreateObject.h"
#include "engine/base/objects/Ref.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"
#include "support/DirectorFixture.h"

namespace enginetest {

/// The engine's own tests: a clean Director, no engine object left alive (DirectorFixture),
/// and a journal for probes.
class EngineTest : public testsupport::DirectorFixture {
protected:
    /// For probes: it outlives the final reset, which may still make them write.
    std::vector<std::string> journal;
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
