/*
 * Finds out what a pause stopped by comparing the paused nodes before and after it. Both sets come
 * from the same recursive walk, which asks the scheduler about each node, and the RefPtr entries
 * keep the recorded nodes alive. The calls go begin, the caller's own pausing, settle, end;
 * underWay_ is true only between settle and end, and meanwhile begin and settle do nothing.
 */
#include "stage/NodePause.h"

#include <algorithm>

#include "engine/base/scene/Director.h"
#include "engine/base/scheduling/Scheduler.h"

namespace tavelorn {

bool NodePause::isPaused(const engine::Node* node) {
    return engine::Director::getInstance()->getScheduler()->isTargetPaused(node);
}

void NodePause::collect(engine::Node* node, bool paused,
                        std::vector<engine::RefPtr<engine::Node>>& into) {
    if (node == nullptr) {
        return;
    }
    if (isPaused(node) == paused) {
        into.emplace_back(node);
    }
    for (engine::Node* child : node->getChildren()) {
        collect(child, paused, into);
    }
}

void NodePause::begin(engine::Node* root) {
    if (underWay_) {
        return; // a second pause keeps the first one's record
    }
    pausedBefore_.clear();
    stopped_.clear();
    collect(root, true, pausedBefore_);
}

void NodePause::settle(engine::Node* root) {
    if (underWay_) {
        return;
    }
    underWay_ = true;
    // Nodes the caller's resuming woke are paused again. They are still in pausedBefore_, so the
    // search below leaves them out of stopped_ and end() never resumes them.
    for (const auto& node : pausedBefore_) {
        node->pause();
    }
    std::vector<engine::RefPtr<engine::Node>> paused;
    collect(root, true, paused);
    for (auto& node : paused) {
        const bool before = std::any_of(pausedBefore_.begin(), pausedBefore_.end(),
                                        [&](const auto& b) { return b.get() == node.get(); });
        if (!before) {
            stopped_.push_back(std::move(node));
        }
    }
    pausedBefore_.clear();
}

void NodePause::end() {
    if (!underWay_) {
        return;
    }
    underWay_ = false;
    for (const auto& node : stopped_) {
        // A node taken off the stage meanwhile stays as it is: resumed, it would update
        // outside the tree.
        if (node->isRunning()) {
            node->resume();
        }
    }
    stopped_.clear();
}

} // namespace tavelorn
