/*
 * Keeps retained listeners in lists by listener ID and hands an event to the matching list in
 * priority order: negative fixed priorities, then scene-graph listeners from front to back, then
 * the other fixed ones. dispatchEvent sorts a retained copy of the list and passes it to the
 * routine for touch, keyboard or custom events, so callbacks may add and remove listeners
 * meanwhile. Availability is tested again right before a callback. Touches add a second stage: a
 * listener that claims a touch at BEGAN receives its later phases. Registration, removal, pausing
 * and input blocks change the state that dispatches read.
 */
#include "engine/base/events/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventKeyboard.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/events/Touch.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"

namespace engine {
namespace {

using DrawOrder = std::unordered_map<const Node*, size_t>;

// The result is the key into listeners_. The dispatch routines cast listeners without checking
// their type, so an ID must belong to one listener class only.
std::string listenerIDOf(const Event& event) {
    switch (event.getType()) {
    case Event::Type::TOUCH:
        return EventListenerTouchOneByOne::LISTENER_ID;
    case Event::Type::KEYBOARD:
        return EventListenerKeyboard::LISTENER_ID;
    case Event::Type::CUSTOM:
        return EventListenerCustom::listenerIDFor(
            static_cast<const EventCustom&>(event).getEventName());
    }
    return {};
}

// 0: fixed below 0, 1: scene graph, 2: fixed 0 and above.
int groupOf(const EventListener* listener) {
    if (listener->getSceneGraphNode() != nullptr) {
        return 1;
    }
    return listener->getFixedPriority() < 0 ? 0 : 2;
}

// Releases what a dispatch retained, however it ends.
class RetainedListeners {
public:
    // A callback may remove a listener that is still ahead in the list. The extra reference keeps
    // that object alive, so its registered_ flag can still be read.
    explicit RetainedListeners(std::vector<EventListener*> listeners)
        : listeners_(std::move(listeners)) {
        for (EventListener* listener : listeners_) {
            listener->retain();
        }
    }
    ~RetainedListeners() {
        for (EventListener* listener : listeners_) {
            listener->release();
        }
    }
    // A copy would release the same listeners a second time without having retained them.
    RetainedListeners(const RetainedListeners&) = delete;
    RetainedListeners& operator=(const RetainedListeners&) = delete;
    const std::vector<EventListener*>& get() const { return listeners_; }

private:
    std::vector<EventListener*> listeners_;
};

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

bool EventDispatcher::addListener(EventListener* listener) {
    if (listener == nullptr) {
        log("ERROR EventDispatcher: cannot add a null listener");
        return false;
    }
    if (listener->registered_) {
        log("ERROR EventDispatcher: listener already registered");
        return false;
    }
    if (!listener->checkAvailable()) {
        log("ERROR EventDispatcher: listener %s lacks its callbacks",
            listener->getListenerID().c_str());
        return false;
    }
    // This reference is given back in unregister.
    listener->retain();
    listener->registered_ = true;
    listeners_[listener->getListenerID()].push_back(listener);
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (node == nullptr) {
        log("ERROR EventDispatcher: scene-graph listener without a node");
        return;
    }
    // A listener already registered is turned away before its node or priority is written, so a
    // mistaken second add cannot alter the registration in force.
    if (listener == nullptr || listener->registered_) {
        addListener(listener); // reports why
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    if (!addListener(listener)) {
        // A rejected listener is in no list, so forgetTarget could not find it later to clear the
        // node pointer.
        listener->node_ = nullptr;
    }
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (listener == nullptr || listener->registered_) {
        addListener(listener);
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    addListener(listener);
}

EventListenerCustom*
EventDispatcher::addCustomEventListener(const std::string& eventName,
                                        std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (listener == nullptr) {
        return nullptr;
    }
    // Priority 1 places these listeners after the scene-graph ones and after fixed priority 0.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::unregister(EventListener* listener) {
    auto it = listeners_.find(listener->getListenerID());
    if (it == listeners_.end()) {
        return;
    }
    auto position = std::find(it->second.begin(), it->second.end(), listener);
    if (position == it->second.end()) {
        return;
    }
    it->second.erase(position);
    if (it->second.empty()) {
        listeners_.erase(it);
    }
    // A dispatch in progress may still hold this listener in its copy; the cleared flag makes it
    // skip the listener.
    listener->registered_ = false;
    listener->node_ = nullptr;
    // Claims go with the registration, so a listener added again does not react to touches from
    // its earlier one.
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->unclaimAll();
    }
    // The release comes last because it may destroy the listener.
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // The pointer may be stale (its listener already removed and freed), so it is only
    // compared, never read, until it is found registered.
    for (const auto& [id, list] : listeners_) {
        if (std::find(list.begin(), list.end(), listener) != list.end()) {
            unregister(listener);
            return;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (target == nullptr) {
        return;
    }
    // Matches are collected first because unregister erases from the lists, and drops a map entry
    // once its list is empty, which would break the loops above it.
    std::vector<EventListener*> found;
    for (const auto& [id, list] : listeners_) {
        for (EventListener* listener : list) {
            if (listener->node_ == target) {
                found.push_back(listener);
            }
        }
    }
    for (EventListener* listener : found) {
        unregister(listener);
    }
    if (recursive) {
        for (Node* child : target->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = listeners_.find(EventListenerCustom::listenerIDFor(eventName));
    if (it == listeners_.end()) {
        return;
    }
    // A copy is needed, since removing the last listener also destroys the list that the iterator
    // refers to.
    const ListenerList list = it->second;
    for (EventListener* listener : list) {
        unregister(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    for (const auto& [id, list] : listeners_) {
        all.insert(all.end(), list.begin(), list.end());
    }
    for (EventListener* listener : all) {
        unregister(listener);
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (target == nullptr) {
        return;
    }
    // Pausing is recorded per node, not per listener, so listeners added to the node later are
    // paused too. It is not counted: one resume ends any number of pauses.
    pausedTargets_.insert(target);
    if (recursive) {
        for (Node* child : target->getChildren()) {
            pauseEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (target == nullptr) {
        return;
    }
    pausedTargets_.erase(target);
    if (recursive) {
        for (Node* child : target->getChildren()) {
            resumeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::unblockInput() {
    // The count stops at zero, so a surplus unblock cannot cancel out a later block.
    if (inputBlocks_ > 0) {
        --inputBlocks_;
    }
}

size_t EventDispatcher::getListenerCount(const std::string& listenerID) const {
    // An empty ID asks for the total over all lists.
    if (!listenerID.empty()) {
        auto it = listeners_.find(listenerID);
        return it == listeners_.end() ? 0 : it->second.size();
    }
    size_t count = 0;
    for (const auto& [id, list] : listeners_) {
        count += list.size();
    }
    return count;
}

// Clears the pointers to this node held in listeners and in the paused set, leaving its children
// alone. A paused entry left behind would also pause a new node that happened to get the same
// address.
void EventDispatcher::forgetTarget(Node* target) {
    removeEventListenersForTarget(target, false);
    pausedTargets_.erase(target);
}

void EventDispatcher::reset() {
    removeAllEventListeners();
    pausedTargets_.clear();
    enabled_ = true;
    inputBlocks_ = 0;
}

DrawOrder EventDispatcher::drawOrderFor(const ListenerList& listeners) const {
    DrawOrder order;
    // Collecting the nodes of interest first skips the scene walk when the list has only
    // fixed-priority listeners, and keeps other nodes out of the result.
    std::unordered_set<const Node*> wanted;
    for (const EventListener* listener : listeners) {
        if (listener->node_ != nullptr) {
            wanted.insert(listener->node_);
        }
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    if (wanted.empty() || scene == nullptr) {
        return order;
    }
    size_t index = 0;
    scene->forEachInDrawOrder([&](Node* node) {
        if (wanted.count(node) != 0) {
            order[node] = index;
        }
        // The index counts unwanted nodes too, so only its order matters: for a walk A, B, C with
        // listeners on A and C, the map holds 0 and 2. A higher index means drawn later.
        ++index;
    });
    return order;
}

bool EventDispatcher::isAvailableNow(const EventListener* listener,
                                     const DrawOrder& drawOrder) const {
    // The registered_ test must come before the node test: unregister sets node_ to null, and a
    // removed scene-graph listener would otherwise pass as a fixed-priority one.
    if (!listener->registered_ || !listener->enabled_) {
        return false;
    }
    const Node* node = listener->node_;
    if (node == nullptr) {
        return true;
    }
    // Nodes reached by the walk of the running scene are the visible ones in it.
    return drawOrder.count(node) != 0 && node->isRunning() && pausedTargets_.count(node) == 0;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (event == nullptr || !enabled_) {
        return;
    }
    // Custom events are still delivered while input is blocked; touch and keyboard events are
    // dropped.
    const bool input = event->getType() != Event::Type::CUSTOM;
    if (input && isInputBlocked()) {
        return;
    }
    auto it = listeners_.find(listenerIDOf(*event));
    if (it == listeners_.end() || it->second.empty()) {
        return;
    }
    // Listeners added by a callback are not in this copy, so they first hear the next event.
    ListenerList ordered = it->second;
    const DrawOrder drawOrder = drawOrderFor(ordered);
    // The stable sort keeps registration order between equal fixed priorities. For fixed
    // priorities 3, -5 and 1 and two nodes of equal global z at draw indices 2 and 7, the order is
    // -5, index 7, index 2, 1, 3.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const EventListener* a, const EventListener* b) {
                         const int groupA = groupOf(a);
                         const int groupB = groupOf(b);
                         if (groupA != groupB) {
                             return groupA < groupB;
                         }
                         if (groupA != 1) {
                             return a->getFixedPriority() < b->getFixedPriority();
                         }
                         auto orderA = drawOrder.find(a->node_);
                         auto orderB = drawOrder.find(b->node_);
                         const bool shownA = orderA != drawOrder.end();
                         const bool shownB = orderB != drawOrder.end();
                         // Shown nodes sort before those the walk did not reach, and two unreached
                         // ones compare as equal, which keeps the ordering consistent. Beyond this
                         // test both iterators are valid to dereference.
                         if (shownA != shownB || !shownA) {
                             return shownA && !shownB;
                         }
                         const float zA = a->node_->getGlobalZOrder();
                         const float zB = b->node_->getGlobalZOrder();
                         // Global z decides before draw order, so a node with a higher value is
                         // asked first even if the walk met it earlier.
                         if (zA != zB) {
                             return zA > zB;
                         }
                         return orderA->second > orderB->second;
                     });

    const RetainedListeners retained(std::move(ordered));
    // A callback may dispatch the same event again. Restoring the target afterwards lets the outer
    // callback go on seeing its own node.
    Node* const previousTarget = event->currentTarget_;
    switch (event->getType()) {
    case Event::Type::TOUCH:
        dispatchTouchEvent(static_cast<EventTouch*>(event), retained.get(), drawOrder);
        break;
    case Event::Type::KEYBOARD:
        dispatchKeyboardEvent(static_cast<EventKeyboard*>(event), retained.get(), drawOrder);
        break;
    case Event::Type::CUSTOM:
        dispatchCustom(static_cast<EventCustom*>(event), retained.get(), drawOrder);
        break;
    }
    event->currentTarget_ = previousTarget;
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on this stack frame and delivery is synchronous, so listeners must not keep
    // the pointer after their callback returns.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event, const ListenerList& listeners,
                                     const DrawOrder& drawOrder) {
    for (EventListener* listener : listeners) {
        if (!isAvailableNow(listener, drawOrder)) {
            continue;
        }
        event->currentTarget_ = listener->node_;
        static_cast<EventListenerCustom*>(listener)->invoke(event);
        if (event->isStopped()) {
            return;
        }
    }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event, const ListenerList& listeners,
                                            const DrawOrder& drawOrder) {
    for (EventListener* base : listeners) {
        if (!isAvailableNow(base, drawOrder)) {
            continue;
        }
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        event->currentTarget_ = listener->node_;
        const auto& callback =
            event->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        // A listener without a callback for this direction is passed over and the next one still
        // gets the event.
        if (callback) {
            callback(event->getKeyCode(), event);
        }
        if (event->isStopped()) {
            return;
        }
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event, const ListenerList& listeners,
                                         const DrawOrder& drawOrder) {
    const EventTouch::EventCode code = event->getEventCode();
    // The loop runs over its own copy of the list, so it does not depend on what callbacks do to
    // the event's touches.
    const std::vector<Touch*> touches = event->getTouches();
    for (Touch* touch : touches) {
        if (touch == nullptr) {
            continue;
        }
        // Holds the touch until all its listeners are done, even if a callback drops the last
        // other reference.
        const RefPtr<Touch> keepTouch(touch);
        for (EventListener* base : listeners) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            if (code == EventTouch::EventCode::BEGAN) {
                if (!listener->onTouchBegan || !isAvailableNow(listener, drawOrder)) {
                    continue;
                }
                event->currentTarget_ = listener->node_;
                const bool claimed = listener->onTouchBegan(touch, event);
                // The callback may have removed its own listener. unregister has then already
                // cleared the claims, and claiming now would leave one on an unregistered
                // listener.
                if (claimed && listener->registered_) {
                    listener->claim(touch);
                    // Swallowing hides only this touch from the listeners behind; the outer loop
                    // goes on with the next touch.
                    if (listener->swallowTouches_) {
                        break;
                    }
                }
            } else {
                // A listener that returned false at BEGAN, or was removed since, has no claim and
                // hears nothing more of this touch.
                if (!listener->hasClaimed(touch)) {
                    continue;
                }
                const bool finished = code == EventTouch::EventCode::ENDED ||
                                      code == EventTouch::EventCode::CANCELLED;
                if (finished) {
                    // Dropped even when the listener is skipped now, so claims cannot pile up.
                    listener->unclaim(touch);
                }
                if (isAvailableNow(listener, drawOrder)) {
                    event->currentTarget_ = listener->node_;
                    const auto& callback =
                        code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                        : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                               : listener->onTouchCancelled;
                    if (callback) {
                        callback(touch, event);
                    }
                }
                // This sits outside the availability test, so a paused or disabled claimer still
                // keeps the touch from those behind it.
                if (listener->swallowTouches_) {
                    break;
                }
            }
            // Stopping returns from both loops, so the event's remaining touches are not delivered
            // either.
            if (event->isStopped()) {
                return;
            }
        }
    }
}

} // namespace engine
