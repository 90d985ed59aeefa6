#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

/// Runs the actions of every node. The Director's scheduler ticks it first in each frame with
/// the time-scaled dt, so actions follow the global time scale.
///
/// The manager retains its actions, not their targets: a node drops its actions when it is
/// cleaned up or destroyed. While a target's actions step, the target is retained, so an
/// action may remove or release its own node (RemoveSelf) safely; actions stopped or added
/// during a step take effect at once, but added ones first step in the next frame.
///
/// Main thread only.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Retains the action and starts it on the target. With `paused` true the target is
    /// paused (false leaves its pause state). An action that is already running is refused.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(const Node* target);
    void removeAction(Action* action);
    /// The first action of the target with the tag / every one.
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    /// A paused target's actions do not advance. The flag outlives the target's actions.
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Drops the target's actions and its pause flag; called when the target is destroyed.
    void forgetTarget(const Node* target);

    /// Back to a fresh state for tests: no actions, no paused targets.
    void reset();

    void update(float dt);

private:
    struct TargetActions;

    TargetActions* find(const Node* target) const;
    void drop(TargetActions& entry, size_t index);
    void compact();

    std::vector<std::unique_ptr<TargetActions>> targets_;
    std::unordered_map<const Node*, TargetActions*> byTarget_;
    std::unordered_set<const Node*> pausedTargets_;
    bool updating_ = false;
};

} // namespace engine
