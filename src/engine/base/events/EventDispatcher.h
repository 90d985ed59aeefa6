#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventKeyboard;
class EventListener;
class EventListenerCustom;
class EventTouch;
class Node;

/// Delivers events to listeners, synchronously, on the main thread.
///
/// Order for one event: fixed-priority listeners below 0 (lowest first), then scene-graph
/// listeners front-most node first (higher global z-order first, then the node drawn later
/// first), then fixed priorities of 0 and above (lowest first). Equal fixed priorities keep
/// the order of addition. A scene-graph listener is skipped while its node is not in the
/// running scene, is hidden (itself or an ancestor), or is paused.
///
/// Re-entrancy: a listener removed during a dispatch is not called afterwards; one added during
/// a dispatch first hears the next event; a dispatch from inside a callback is delivered at
/// once (nested). Listeners are retained while registered and while being called.
///
/// Touch and keyboard events are held back while input is blocked (during scene transitions);
/// custom events always go through.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers the listener attached to the node. A listener that is null, incomplete
    /// (checkAvailable) or already registered is refused with a log line. The node's cleanup
    /// and destruction remove it.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers the listener with a fixed priority (lower first; negative ones come before
    /// the scene graph, the others after it).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    /// A listener for custom events of that name at fixed priority 1; returns it (not retained
    /// for the caller), or null without a callback.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    /// Unregisters and releases the listener; an unknown pointer is ignored (never read).
    void removeEventListener(EventListener* listener);
    /// The scene-graph listeners of the node (and of its descendants when recursive).
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    /// The node's scene-graph listeners hear nothing while it is paused. The flag outlives
    /// the listeners, so it applies to ones added later.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void dispatchEvent(Event* event);
    /// Dispatches an EventCustom of that name carrying the user data.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    /// While disabled, nothing is dispatched.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    /// Counted: input flows again once every block has been lifted.
    void blockInput() { ++inputBlocks_; }
    void unblockInput();
    bool isInputBlocked() const { return inputBlocks_ > 0; }

    /// Registered listeners with that id (see EventListener::getListenerID), all of them when
    /// the id is empty.
    size_t getListenerCount(const std::string& listenerID = std::string()) const;

    /// Removes the node's listeners and its pause flag; called when the node is destroyed.
    void forgetTarget(Node* target);

    /// Back to a fresh state for tests: no listeners, nothing paused or blocked, enabled.
    void reset();

private:
    using ListenerList = std::vector<EventListener*>;

    bool addListener(EventListener* listener);
    void unregister(EventListener* listener);
    ListenerList orderedListeners(const std::string& listenerID) const;
    bool isAvailableNow(const EventListener* listener,
                        const std::unordered_map<const Node*, size_t>& drawOrder) const;
    void dispatchTouchEvent(EventTouch* event, const ListenerList& listeners,
                            const std::unordered_map<const Node*, size_t>& drawOrder);
    void dispatchKeyboardEvent(EventKeyboard* event, const ListenerList& listeners,
                               const std::unordered_map<const Node*, size_t>& drawOrder);
    void dispatchCustom(EventCustom* event, const ListenerList& listeners,
                        const std::unordered_map<const Node*, size_t>& drawOrder);
    std::unordered_map<const Node*, size_t> drawOrderFor(const ListenerList& listeners) const;

    std::unordered_map<std::string, ListenerList> listeners_;
    std::unordered_set<const Node*> pausedTargets_;
    bool enabled_ = true;
    int inputBlocks_ = 0;
};

} // namespace engine
