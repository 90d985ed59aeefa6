/*
 * Turns touches from the event dispatcher into a highlight, touch callbacks and clicks, one finger
 * at a time. At each stage of a touch the parent widgets hear of it first through propagate, so an
 * ancestor such as a ScrollView can take the touch over with yieldTouch before this widget's own
 * callback runs. finishTouch clears the shared touch state and comes before the final callback.
 * The layout setters bump a revision when a value that layout depends on changes.
 */
#include "engine/ui/Widget.h"

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/events/Touch.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"

namespace engine::ui {

Widget* Widget::create() {
    return createObjectWith(new Widget(), [&](Widget& object) { return object.init(); });
}

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Widget::~Widget() {
    if (listener_ && listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

// --- Touch ------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
        return;
    }
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
    // Ends a running touch quietly: no CANCELED callback runs and no parent is told.
    finishTouch();
}

void Widget::registerListener() {
    // Made on first use and then kept. Both setTouchEnabled and onEnter come here, so the
    // isRegistered test below keeps the listener from being added twice.
    if (!listener_) {
        listener_ = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
        // The listener lives no longer than the widget, which removes it when it goes.
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    listener_->setSwallowTouches(swallowTouches_);
    if (!listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener_.get(), this);
    }
}

void Widget::setEnabled(bool enabled) {
    // Read only when a touch begins, here and in the widgets below this one. A touch already in
    // progress runs on to its end.
    enabled_ = enabled;
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Tested in the widget's own space, so scale and rotation count: a 100 x 40 widget at scale 2
    // reacts over 200 x 80.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

bool Widget::isClippedOut(const Vec2& worldPoint) const {
    for (Widget* ancestor = getWidgetParent(); ancestor != nullptr;
         ancestor = ancestor->getWidgetParent()) {
        // Every widget ancestor is checked, not just the nearest, so a button scrolled out of an
        // outer view cannot be pressed even if an inner panel still contains the point.
        if (ancestor->isClippingChildren() && !ancestor->hitTest(worldPoint)) {
            return true;
        }
    }
    return false;
}

Widget* Widget::getWidgetParent() const {
    // Plain nodes between two widgets are skipped, so they break neither the handing on of touches
    // nor the clipping and enabled checks.
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            return widget;
        }
    }
    return nullptr;
}

bool Widget::isAncestorsEnabled() const {
    for (const Widget* ancestor = getWidgetParent(); ancestor != nullptr;
         ancestor = ancestor->getWidgetParent()) {
        if (!ancestor->isEnabled()) {
            return false;
        }
    }
    return true;
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (propagateTouches_) {
        if (Widget* parent = getWidgetParent()) {
            // The original sender is passed on unchanged, so an ancestor several levels up can ask
            // the widget that really holds the touch, or make it yield.
            parent->interceptTouchEvent(type, sender, touch);
        }
    }
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (!propagateTouches_) {
        return;
    }
    if (Widget* parent = getWidgetParent()) {
        // The parent's handler may remove the parent from the scene; the reference keeps it alive
        // until the call is over.
        const RefPtr<Widget> keepParent(parent);
        parent->interceptTouchEvent(type, this, touch);
    }
}

void Widget::yieldTouch() {
    if (!touchInProgress_) {
        return;
    }
    // The touch itself goes on: moves and the end still reach the ancestors and the touch
    // callback, but the highlight stays off and the end is reported as CANCELED.
    touchYielded_ = true;
    setHighlighted(false);
}

bool Widget::holdsTouch(const Touch* touch) const {
    return listener_ && listener_->hasClaimed(touch);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    const RefPtr<Widget> keep(this);
    // A touch that the listener no longer holds is closed with a CANCELED first; otherwise
    // touchInProgress_ would refuse the new finger below.
    if (touchInProgress_ && !holdsTouch(currentTouch_)) {
        finishTouch();
        emitTouchEvent(TouchEventType::CANCELED);
    }
    const Vec2 location = touch->getLocation();
    if (!touchEnabled_ || !enabled_ || touchInProgress_ || !isRunning() || !isAncestorsEnabled() ||
        !hitTest(location) || isClippedOut(location)) {
        return false;
    }
    // The state is complete before anyone is told, because yieldTouch does nothing unless a touch
    // is in progress.
    touchInProgress_ = true;
    touchYielded_ = false;
    currentTouch_ = touch;
    touchBegan_ = location;
    touchMoved_ = location;
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, touch);
    emitTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    // The touch may have been finished from outside, by setTouchEnabled(false) or by leaving the
    // scene; the rest of it is then ignored.
    if (!touchInProgress_) {
        return;
    }
    const RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    if (!touchYielded_) {
        setHighlighted(hitTest(touchMoved_) && !isClippedOut(touchMoved_));
    }
    propagate(TouchEventType::MOVED, touch);
    emitTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!touchInProgress_) {
        return;
    }
    const RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    propagate(TouchEventType::ENDED, touch);
    // An ancestor may have taken the touch over while it was ending.
    const bool released = highlighted_ && !touchYielded_;
    // released is worked out before this call, which clears both flags it reads. The highlight
    // follows the finger in onTouchMoved, so one that slid off the widget and came up there ends
    // as CANCELED, without a click.
    finishTouch();
    if (released) {
        releaseUpEvent();
    } else {
        emitTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!touchInProgress_) {
        return;
    }
    const RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    propagate(TouchEventType::CANCELED, touch);
    finishTouch();
    emitTouchEvent(TouchEventType::CANCELED);
}

void Widget::finishTouch() {
    touchInProgress_ = false;
    currentTouch_ = nullptr;
    touchYielded_ = false;
    setHighlighted(false);
}

void Widget::releaseUpEvent() {
    emitTouchEvent(TouchEventType::ENDED);
    // Tested after the ENDED callback, which may itself have set or cleared the click callback.
    if (clickCallback_) {
        // A copy: the callback may replace itself.
        const ClickCallback callback = clickCallback_;
        callback(this);
    }
}

void Widget::emitTouchEvent(TouchEventType type) {
    if (touchCallback_) {
        const TouchCallback callback = touchCallback_;
        callback(this, type);
    }
}

// --- Look -------------------------------------------------------------------------------------

void Widget::setBright(bool bright) {
    if (bright_ != bright) {
        bright_ = bright;
        onPressStateChanged();
    }
}

void Widget::setHighlighted(bool highlighted) {
    // onTouchMoved sets this on every move; the test limits onPressStateChanged to moments when
    // the finger crosses the widget's edge.
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        onPressStateChanged();
    }
}

// --- Layout -----------------------------------------------------------------------------------

void Widget::setLayoutParameter(const LinearLayoutParameter& parameter) {
    // The linear and the relative parameter are stored side by side, so setting one does not drop
    // the other.
    linearParameter_ = parameter;
    bumpLayoutRevision();
}

void Widget::setLayoutParameter(const RelativeLayoutParameter& parameter) {
    relativeParameter_ = parameter;
    bumpLayoutRevision();
}

const LinearLayoutParameter* Widget::getLinearLayoutParameter() const {
    // Null until a parameter of this kind has been set.
    return linearParameter_ ? &*linearParameter_ : nullptr;
}

const RelativeLayoutParameter* Widget::getRelativeLayoutParameter() const {
    return relativeParameter_ ? &*relativeParameter_ : nullptr;
}

void Widget::setContentSize(const Size& size) {
    // Compared before the base call overwrites the old value. Setting the same size again leaves
    // the revision alone, so repeating a layout's result does not count as a change.
    if (!(size == getContentSize())) {
        bumpLayoutRevision();
    }
    Node::setContentSize(size);
}

void Widget::setAnchorPoint(const Vec2& anchor) {
    if (!(anchor == getAnchorPoint())) {
        bumpLayoutRevision();
    }
    Node::setAnchorPoint(anchor);
}

void Widget::setScale3D(const Vec3& scale) {
    const Vec3& old = getScale3D();
    // Depth does not count for layout, so a change in z alone leaves the revision as it is. The
    // test must come before the base call, as old is a reference to the current scale.
    if (scale.x != old.x || scale.y != old.y) {
        bumpLayoutRevision();
    }
    Node::setScale3D(scale);
}

void Widget::onEnter() {
    Node::onEnter();
    // cleanup() drops listeners; a widget added again takes touches again.
    if (touchEnabled_) {
        registerListener();
    }
}

void Widget::onExit() {
    // The dispatcher will not tell a widget that has left about the rest of its touch.
    finishTouch();
    Node::onExit();
}

} // namespace engine::ui
