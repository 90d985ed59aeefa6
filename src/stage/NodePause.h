#pragma once

#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"

namespace tavelorn {

/// What one pause of a tree of nodes stopped, so that its end restarts exactly that: a node
/// that something else had paused before (the rewarded-video offer pauses the hero and the
/// boulder) stays paused when the pause ends, and is not restarted in between either.
///
/// begin() notes the paused nodes of the tree, the caller pauses and resumes as it likes, then
/// settle() pauses again what was paused before and remembers what the pause itself stopped;
/// end() resumes those. Main thread only.
class NodePause {
public:
    void begin(engine::Node* root);
    void settle(engine::Node* root);
    /// Resumes what the pause stopped; nothing when no pause is under way.
    void end();

    bool isUnderWay() const { return underWay_; }
    /// The nodes the pause stopped (after settle).
    std::size_t stoppedCount() const { return stopped_.size(); }

    static bool isPaused(const engine::Node* node);

private:
    static void collect(engine::Node* node, bool paused,
                        std::vector<engine::RefPtr<engine::Node>>& into);

    bool underWay_ = false;
    std::vector<engine::RefPtr<engine::Node>> pausedBefore_;
    std::vector<engine::RefPtr<engine::Node>> stopped_;
};

} // namespace tavelorn
