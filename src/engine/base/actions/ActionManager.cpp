/*
 * Keeps running actions grouped by target node and steps them in update(). targets_ owns the
 * groups and sets the stepping order, byTarget_ finds a group by its node, and the two must agree.
 * Removal empties slots through drop(), then compact() closes the holes, at once or, if an update
 * is running, when it ends. Pausing is a separate set of nodes, independent of whether a node has
 * actions.
 */
#include "engine/base/actions/ActionManager.h"

#include <algorithm>

#include "engine/base/actions/Action.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"

namespace engine {

// The actions of one node, in the order they were added. Each group is allocated on its own, so
// update() can hold a reference to it while targets_ grows.
struct ActionManager::TargetActions {
    Node* target = nullptr; // null once forgotten during an update
    // A dropped action leaves a null slot while the manager is updating, so that indices stay
    // valid; compact() removes the holes afterwards.
    std::vector<Action*> actions;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        log("ERROR ActionManager: addAction needs an action and a target");
        return;
    }
    if (action->managed_) {
        log("ERROR ActionManager: the action is already running; run a clone instead");
        return;
    }
    TargetActions* entry = find(target);
    if (entry == nullptr) {
        targets_.push_back(std::make_unique<TargetActions>());
        entry = targets_.back().get();
        entry->target = target;
        byTarget_[target] = entry;
    }
    // Passing false does not resume: a node paused earlier stays paused until resumeTarget().
    if (paused) {
        pausedTargets_.insert(target);
    }
    action->retain();
    action->managed_ = true;
    entry->actions.push_back(action);
    // Started last, so that a startWithTarget() that calls back into the manager finds the action
    // already listed.
    action->startWithTarget(target);
}

void ActionManager::drop(TargetActions& entry, size_t index) {
    Action* action = entry.actions[index];
    if (action == nullptr) {
        return;
    }
    // Emptied before release(), which may destroy the action, so that no slot points at a dead
    // one. Clearing managed_ lets an action that others still hold be added again.
    entry.actions[index] = nullptr;
    action->managed_ = false;
    action->release();
}

void ActionManager::compact() {
    // A running update() walks these vectors by index, so nothing may shift under it; it calls
    // compact() itself once its loop is over.
    if (updating_) {
        return;
    }
    for (auto& entry : targets_) {
        std::erase(entry->actions, nullptr);
        // A group without actions goes as well. Its node is the key into byTarget_, so the lookup
        // is erased before target becomes null, the mark by which the last step removes groups.
        if (entry->actions.empty() && entry->target != nullptr) {
            byTarget_.erase(entry->target);
            entry->target = nullptr;
        }
    }
    std::erase_if(targets_, [](const auto& entry) { return entry->target == nullptr; });
}

void ActionManager::removeAllActions() {
    for (auto& entry : targets_) {
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            drop(*entry, i);
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (TargetActions* entry = find(target)) {
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            drop(*entry, i);
        }
        compact();
    }
}

void ActionManager::removeAction(Action* action) {
    // managed_ turns away an action that is not running before any search; the call names no node,
    // so the search goes through the groups in turn.
    if (action == nullptr || !action->managed_) {
        return;
    }
    for (auto& entry : targets_) {
        auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
        if (it != entry->actions.end()) {
            drop(*entry, static_cast<size_t>(it - entry->actions.begin()));
            compact();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (TargetActions* entry = find(target)) {
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->actions[i] != nullptr && entry->actions[i]->getTag() == tag) {
                drop(*entry, i);
                // Only the earliest added match goes; removeAllActionsByTag() takes the rest too.
                break;
            }
        }
        compact();
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    if (TargetActions* entry = find(target)) {
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->actions[i] != nullptr && entry->actions[i]->getTag() == tag) {
                drop(*entry, i);
            }
        }
        compact();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (TargetActions* entry = find(target)) {
        for (Action* action : entry->actions) {
            if (action != nullptr && action->getTag() == tag) {
                return action;
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* entry = find(target);
    if (entry == nullptr) {
        return 0;
    }
    // Slots emptied during an update still take up room in the vector, so its size would count too
    // many.
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& entry : targets_) {
        if (entry->target != nullptr) {
            count += getNumberOfRunningActionsInTarget(entry->target);
        }
    }
    return count;
}

void ActionManager::pauseTarget(const Node* target) {
    // Works for a node without actions too: those added later wait until it is resumed.
    pausedTargets_.insert(target);
}

void ActionManager::resumeTarget(const Node* target) {
    pausedTargets_.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return !pausedTargets_.empty() && pausedTargets_.count(target) != 0;
}

// Goes further than removeAllActionsFromTarget(): the paused mark is cleared and the group is
// unlinked even during an update. An action added to the same node later in that update then gets
// a new group.
void ActionManager::forgetTarget(const Node* target) {
    if (TargetActions* entry = find(target)) {
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            drop(*entry, i);
        }
        byTarget_.erase(target);
        entry->target = nullptr;
        compact();
    }
    pausedTargets_.erase(target);
}

void ActionManager::reset() {
    removeAllActions();
    pausedTargets_.clear();
}

void ActionManager::update(float dt) {
    if (updating_) {
        log("ERROR ActionManager: update called from inside an update, ignored");
        return;
    }
    updating_ = true;
    // Targets and actions added during the loop are appended past these bounds and wait for
    // the next frame.
    const size_t targetCount = targets_.size();
    for (size_t t = 0; t < targetCount; ++t) {
        TargetActions& entry = *targets_[t];
        if (entry.target == nullptr || isTargetPaused(entry.target)) {
            continue;
        }
        // An action may remove its own node from the scene; this reference keeps the node alive
        // until its turn is over.
        RefPtr<Node> keepTarget(entry.target);
        const size_t actionCount = entry.actions.size();
        // Walks by index because a step may append to this vector and move its storage, which
        // would break iterators.
        for (size_t a = 0; a < actionCount; ++a) {
            Action* action = entry.actions[a];
            if (action == nullptr) {
                continue;
            }
            if (entry.target == nullptr || isTargetPaused(entry.target)) {
                break; // paused or cleaned up by an earlier action of this frame
            }
            // step() may drop the manager's reference, yet the action is still used afterwards.
            RefPtr<Action> keepAction(action);
            action->step(dt);
            // An action removed during its own step has an empty slot by now and gets no stop().
            if (entry.actions[a] == action && action->isDone()) {
                action->stop();
                // stop() may have removed the action as well. If it was then added again, it sits
                // in a later slot, which must not be dropped here.
                if (entry.actions[a] == action) {
                    drop(entry, a);
                }
            }
        }
    }
    updating_ = false;
    compact();
}

} // namespace engine
