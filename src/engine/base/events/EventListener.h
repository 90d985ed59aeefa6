#pragma once

#include <string>

#include "engine/base/objects/Ref.h"

namespace engine {

class Node;

/// A subscription to one kind of event, registered with the EventDispatcher either with
/// scene-graph priority (attached to a node; front-most node first) or with a fixed priority.
/// The dispatcher retains a registered listener and releases it when it is removed.
class EventListener : public Ref {
public:
    enum class Type { CUSTOM, TOUCH_ONE_BY_ONE, KEYBOARD };

    Type getType() const { return type_; }
    /// Which events reach this listener: one id per custom event name, one for one-by-one
    /// touches, one for the keyboard.
    const std::string& getListenerID() const { return listenerID_; }

    /// Whether the callbacks the listener needs are set; the dispatcher refuses it otherwise.
    virtual bool checkAvailable() const = 0;

    /// A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool isRegistered() const { return registered_; }
    /// The node of a scene-graph listener, null for a fixed-priority one.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    EventListener(Type type, std::string listenerID);

private:
    friend class EventDispatcher;

    Type type_;
    std::string listenerID_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

} // namespace engine
