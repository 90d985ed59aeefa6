#pragma once

#include "engine/base/objects/Ref.h"

namespace engine {

class Node;

/// Something a node does over time, run by the ActionManager (Node::runAction). The manager
/// calls startWithTarget() when the action is added, step(dt) every frame with the scaled dt,
/// and stop() once isDone() holds; an action stopped early (stopAction, cleanup) is dropped
/// where it stands, without stop().
///
/// An action runs on one node at a time; clone() gives a fresh copy (without the tag) to run
/// elsewhere.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// A new, autoreleased action with the same parameters.
    virtual Action* clone() const = 0;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    /// Applies progress t: 0 at the start, 1 at the end (easings may go beyond both).
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const = 0;

    /// The node being changed; null before start and after stop.
    Node* getTarget() const { return target_; }
    /// The node the action was last started on.
    Node* getOriginalTarget() const { return originalTarget_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    friend class ActionManager;

    int tag_ = INVALID_TAG;
    bool managed_ = false;
};

} // namespace engine
