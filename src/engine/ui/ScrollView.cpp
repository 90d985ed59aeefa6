/*
 * Turns finger movement, timed scrolls and jumps into positions on two ScrollAxis objects, one for
 * x and one for y, which applyInnerPosition copies to the inner container and reports to the bars.
 * Touches arrive by two routes, the view's own listener callbacks and interceptTouchEvent for
 * widgets inside it; both share activeTouch_ and meet in handlePress, handleMove and
 * handleRelease. step advances clock_, the time that press, drag and release are stamped with,
 * then drops a touch its holder has lost and moves the axes. A changed axis position shows only
 * once applyInnerPosition has run.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/events/Touch.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Director.h"
#include "engine/ui/ScrollBar.h"

namespace engine::ui {
namespace {

// Finger travel that tells a drag from a tap on a widget inside the view, in
// density-independent points (160 per inch).
constexpr float TOUCH_SLOP_DP = 8.0f;
// Bars sit above any content.
constexpr int BAR_Z_ORDER = 1 << 20;

} // namespace

ScrollView* ScrollView::create() {
    return createObjectWith(new ScrollView(), [&](ScrollView& object) { return object.init(); });
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    inner_ = Layout::create();
    verticalBar_ = ScrollBar::create(ScrollBar::Axis::VERTICAL);
    horizontalBar_ = ScrollBar::create(ScrollBar::Axis::HORIZONTAL);
    if (inner_ == nullptr || verticalBar_ == nullptr || horizontalBar_ == nullptr) {
        return false;
    }
    // The Layout qualifier is needed: this class's own addChild forwards to inner_, so a plain
    // call would try to put the container into itself.
    Layout::addChild(inner_, 0, INVALID_TAG);
    Layout::addChild(verticalBar_, BAR_Z_ORDER, INVALID_TAG);
    Layout::addChild(horizontalBar_, BAR_Z_ORDER, INVALID_TAG);
    setClippingEnabled(true);
    setTouchEnabled(true);
    // Has to follow the creation of the container and both bars, since the refresh calls
    // dereference all three.
    refreshBounds();
    refreshBarVisibility();
    return true;
}

// --- Settings ---------------------------------------------------------------------------------

void ScrollView::setDirection(Direction direction) {
    // Only the bars react at once. The axes keep their positions, and later presses, drags and
    // slop checks read the new direction.
    direction_ = direction;
    refreshBarVisibility();
}

bool ScrollView::scrollsHorizontally() const {
    return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
}

bool ScrollView::scrollsVertically() const {
    return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
}

// Both axes get the same value, which is why isBounceEnabled can ask the x axis alone; inertia
// works the same way.
void ScrollView::setBounceEnabled(bool enabled) {
    axisX_.setBounceEnabled(enabled);
    axisY_.setBounceEnabled(enabled);
}

void ScrollView::setInertiaScrollEnabled(bool enabled) {
    axisX_.setInertiaEnabled(enabled);
    axisY_.setInertiaEnabled(enabled);
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // A call that comes before init has made the container only stores the size; init runs
    // refreshBounds itself later.
    if (inner_ != nullptr) {
        refreshBounds();
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // Kept as requested, not as enlarged to the view, so the container can shrink back. A
    // requested height of 300 gives 300 in a view 200 high, 400 once the view grows to 400, and
    // 300 again when it returns to 200.
    requestedInnerSize_ = size;
    refreshBounds();
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::refreshBounds() {
    const Size& view = getContentSize();
    // A copy, not a reference: inner_ is resized below, and the old height is needed to find where
    // its top edge was.
    const Size oldInner = inner_->getContentSize();
    const Size inner(std::max(requestedInnerSize_.width, view.width),
                     std::max(requestedInnerSize_.height, view.height));
    // The container's top edge keeps its place below the view's top edge: growing content
    // extends downwards, out of sight.
    const float topGap = view.height - (axisY_.getPosition() + oldInner.height);
    inner_->setContentSize(inner);
    // The inner size is at least the view size, so the lower bound is never above 0. A view 400
    // high with 1000 of content gives a y range of -600 (top shown) to 0 (bottom shown).
    axisX_.setBounds(view.width - inner.width, 0.0f);
    axisY_.setBounds(view.height - inner.height, 0.0f);
    axisX_.setOvershootLimit(view.width / 2.0f);
    axisY_.setOvershootLimit(view.height / 2.0f);
    // A jump would end a drag or a timed scroll, so a moving axis gets the new bounds but no new
    // position.
    if (!axisY_.isMoving()) {
        // With a view height of 400 and 1000 of content shown from the top, the position is -600
        // and topGap is 400 - (-600 + 1000) = 0. Growing the content to 1500 jumps to 400 - 0 -
        // 1500 = -1100, which is the new top.
        axisY_.jumpTo(view.height - topGap - inner.height);
    }
    if (!axisX_.isMoving()) {
        // Jumping to its own position brings a resting axis back inside the range when the new
        // bounds are narrower.
        axisX_.jumpTo(axisX_.getPosition());
    }
    applyInnerPosition();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    axisX_.jumpTo(position.x);
    axisY_.jumpTo(position.y);
    applyInnerPosition();
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

// --- Jumps and timed scrolls --------------------------------------------------------------------

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0.0f);
}

void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100.0f);
}

void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0.0f);
}

void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100.0f);
}

// A jump is a scroll that takes no time, so it shares the layout pass, the clamping and the
// mapping of percent to position.
void ScrollView::jumpToPercentVertical(float percent) {
    scrollToPercentVertical(percent, 0.0f, false);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    scrollToPercentHorizontal(percent, 0.0f, false);
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    scrollToPercentVertical(0.0f, time, attenuated);
}

void ScrollView::scrollToBottom(float time, bool attenuated) {
    scrollToPercentVertical(100.0f, time, attenuated);
}

void ScrollView::scrollToLeft(float time, bool attenuated) {
    scrollToPercentHorizontal(0.0f, time, attenuated);
}

void ScrollView::scrollToRight(float time, bool attenuated) {
    scrollToPercentHorizontal(100.0f, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    // Items added since the last frame count.
    forceDoLayout();
    const float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    const float lowest = axisY_.getLowest();
    // Percent counts down from the top, which is the lowest y position. In a range of -600 to 0, 0
    // percent gives -600, 25 gives -450 and 100 gives 0.
    axisY_.scrollTo(lowest + (axisY_.getHighest() - lowest) * t, time, attenuated);
    applyInnerPosition();
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    forceDoLayout();
    const float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    const float highest = axisX_.getHighest();
    // Mirrored against the vertical case, because the left edge shows at the highest x position.
    // In a range of -600 to 0, 25 percent gives -150.
    axisX_.scrollTo(highest - (highest - axisX_.getLowest()) * t, time, attenuated);
    applyInnerPosition();
}

void ScrollView::stopAutoScroll() {
    axisX_.stop();
    axisY_.stop();
}

bool ScrollView::isScrolling() const {
    return axisX_.isMoving() || axisY_.isMoving();
}

// --- Scroll bars ------------------------------------------------------------------------------

void ScrollView::refreshBarVisibility() {
    // A bar that is off stays out of the drawing; refresh() shows the others when needed.
    if (!scrollBarEnabled_ || !scrollsVertically()) {
        verticalBar_->setVisible(false);
    }
    if (!scrollBarEnabled_ || !scrollsHorizontally()) {
        horizontalBar_->setVisible(false);
    }
    applyInnerPosition();
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    scrollBarEnabled_ = enabled;
    refreshBarVisibility();
}

void ScrollView::setScrollBarPositionFromCorner(const Vec2& fromCorner) {
    setScrollBarPositionFromCornerForVertical(fromCorner);
    setScrollBarPositionFromCornerForHorizontal(fromCorner);
}

void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& fromCorner) {
    // Corner offset and width are followed by a refresh of the bars at once; colour and opacity
    // are passed on without one.
    verticalBar_->setPositionFromCorner(fromCorner);
    applyInnerPosition();
}

void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& fromCorner) {
    horizontalBar_->setPositionFromCorner(fromCorner);
    applyInnerPosition();
}

void ScrollView::setScrollBarWidth(float width) {
    verticalBar_->setBarWidth(width);
    horizontalBar_->setBarWidth(width);
    applyInnerPosition();
}

void ScrollView::setScrollBarColor(const Color3B& color) {
    verticalBar_->setBarColor(color);
    horizontalBar_->setBarColor(color);
}

void ScrollView::setScrollBarOpacity(uint8_t opacity) {
    verticalBar_->setBarOpacity(opacity);
    horizontalBar_->setBarOpacity(opacity);
}

void ScrollView::setScrollBarAutoHideEnabled(bool enabled) {
    verticalBar_->setAutoHideEnabled(enabled);
    horizontalBar_->setAutoHideEnabled(enabled);
}

// Setters and drags leave dt at 0, so the bars see no time pass; only step hands them the length
// of a frame.
void ScrollView::applyInnerPosition(float dt) {
    inner_->setPosition(axisX_.getPosition(), axisY_.getPosition());
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    // A resting finger counts as moving: the bar stays while the content is held.
    const bool moving = isScrolling();
    if (scrollBarEnabled_ && scrollsVertically()) {
        // The distance scrolled from the top. With a view of 400 and content of 1000, position
        // -600 gives 0 and position 0 gives 600. The horizontal offset is simply the negated x
        // position, as the left edge shows at 0.
        const float offset = axisY_.getPosition() + inner.height - view.height;
        verticalBar_->refresh(view, inner.height, offset, moving, dt);
    }
    if (scrollBarEnabled_ && scrollsHorizontally()) {
        horizontalBar_->refresh(view, inner.width, -axisX_.getPosition(), moving, dt);
    }
}

// --- Children ---------------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    inner_->removeChild(child, cleanup);
}

// Empties the inner container only. The container itself and the bars were added through Layout
// and stay.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}

std::vector<Node*> ScrollView::getChildren() const {
    return inner_->getChildren();
}

size_t ScrollView::getChildrenCount() const {
    return inner_->getChildrenCount();
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_->getChildByName(name);
}

void ScrollView::setLayoutType(Type type) {
    inner_->setLayoutType(type);
}

Layout::Type ScrollView::getLayoutType() const {
    return inner_->getLayoutType();
}

// --- Touches ----------------------------------------------------------------------------------

float ScrollView::slopDistance() const {
    const Director* director = Director::getInstance();
    // Converts the slop to pixels and then to design units: at 320 dpi it is 8 * 320 / 160 = 16
    // pixels, or 8 units at a design scale of 2. The lower limit of 0.01 keeps a scale of zero
    // from dividing.
    const float pixels = TOUCH_SLOP_DP * director->getScreenDpi() / 160.0f;
    return pixels / std::max(director->getDesignScale(), 0.01f);
}

// A null sender means the finger is on the view itself. Otherwise trackedSender_ keeps the widget
// alive while it is followed, so that isTrackingStale can still ask it about the touch.
void ScrollView::beginTracking(Touch* touch, Widget* sender) {
    activeTouch_ = touch;
    viaChild_ = sender != nullptr;
    trackedSender_ = RefPtr<Widget>(sender);
    slopPassed_ = false;
    startLocation_ = touch->getLocation();
    lastLocation_ = startLocation_;
    handlePress();
}

void ScrollView::endTracking() {
    // The touch is forgotten before handleRelease runs, so code reached from there finds the view
    // free for another finger.
    activeTouch_ = nullptr;
    trackedSender_.reset();
    handleRelease();
}

void ScrollView::abandonTracking() {
    // The finger's speed is not known any more: no inertia, but whatever a release settles
    // (a page to snap to) still happens.
    activeTouch_ = nullptr;
    trackedSender_.reset();
    // The order matters. Releasing the axes may start inertia, stopAutoScroll ends it, and only
    // then does handleRelease run, so an override does not start from a leftover fling.
    axisX_.release(clock_);
    axisY_.release(clock_);
    stopAutoScroll();
    handleRelease();
}

bool ScrollView::isTrackingStale() const {
    // The end of a touch that its holder no longer holds will never come.
    if (activeTouch_ == nullptr) {
        return false;
    }
    // Whoever received the touch is asked. trackedSender_ is set here whenever viaChild_ is true,
    // because it is set and cleared together with activeTouch_.
    return viaChild_ ? !trackedSender_->holdsTouch(activeTouch_) : !holdsTouch(activeTouch_);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // Callbacks run below may drop the last outside reference to the view; this one keeps it alive
    // until the method returns. The other touch handlers do the same.
    const RefPtr<ScrollView> keep(this);
    if (isTrackingStale()) {
        abandonTracking();
    }
    if (activeTouch_ != nullptr) {
        return false;
    }
    if (!Layout::onTouchBegan(touch, event)) {
        return false;
    }
    // The base call runs the touch callback, which may disable touch or remove the view and so end
    // the touch already. Tracking then does not start, though the touch is still claimed.
    if (isTouchInProgress()) {
        beginTracking(touch, nullptr);
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    const RefPtr<ScrollView> keep(this);
    Layout::onTouchMoved(touch, event);
    // Tested after the base call, since its callbacks may have ended the tracking. A touch
    // followed through a child is left to interceptTouchEvent.
    if (touch == activeTouch_ && !viaChild_) {
        const Vec2 location = touch->getLocation();
        // Both points are converted with the present transform, so the difference is in the view's
        // own units. In a view scaled by 2, 20 units of finger travel scroll the content by 10.
        handleMove(convertToNodeSpace(location) - convertToNodeSpace(lastLocation_));
        lastLocation_ = location;
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    const RefPtr<ScrollView> keep(this);
    Layout::onTouchEnded(touch, event);
    if (touch == activeTouch_ && !viaChild_) {
        endTracking();
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    const RefPtr<ScrollView> keep(this);
    Layout::onTouchCancelled(touch, event);
    if (touch == activeTouch_ && !viaChild_) {
        // A cancelled touch is let go like a lifted finger, so inertia may follow; only
        // abandonTracking suppresses it.
        endTracking();
    }
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // An ENDED that arrives while the view is disabled is ignored as well. The tracking then lasts
    // until isTrackingStale finds that the sender no longer holds the touch.
    if (!isTouchEnabled() || !isEnabled() || !isRunning()) {
        return;
    }
    const RefPtr<ScrollView> keep(this);
    switch (type) {
    case TouchEventType::BEGAN:
        if (isTrackingStale()) {
            abandonTracking();
        }
        // While one finger is followed, a press on another widget inside the view is ignored here
        // and stays with that widget.
        if (activeTouch_ == nullptr) {
            beginTracking(touch, sender);
        }
        return;
    case TouchEventType::MOVED: {
        if (touch != activeTouch_ || !viaChild_) {
            return;
        }
        const Vec2 location = touch->getLocation();
        if (!slopPassed_) {
            const Vec2 offset = convertToNodeSpace(location) - convertToNodeSpace(startLocation_);
            // BOTH measures the straight line, so 6 across and 6 up count as about 8.5 and pass a
            // slop of 8. NONE stays at 0, which never exceeds the slop, so the sender keeps its
            // touch.
            const float along = direction_ == Direction::BOTH ? std::hypot(offset.x, offset.y)
                                : scrollsHorizontally()       ? std::fabs(offset.x)
                                : scrollsVertically()         ? std::fabs(offset.y)
                                                              : 0.0f;
            if (along <= slopDistance()) {
                // Following the finger inside the slop avoids a jump when it is passed. With a
                // slop of 8 and events at 5 and then 12, the first drag is 7, not 12.
                lastLocation_ = location;
                return;
            }
            slopPassed_ = true;
            // Happens once per touch, guarded by slopPassed_. The sender goes on handing over its
            // moves, and those drive the scrolling from here.
            sender->yieldTouch();
        }
        handleMove(convertToNodeSpace(location) - convertToNodeSpace(lastLocation_));
        lastLocation_ = location;
        return;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        if (touch == activeTouch_ && viaChild_) {
            endTracking();
        }
        return;
    }
}

void ScrollView::handlePress() {
    if (scrollsHorizontally()) {
        axisX_.press(clock_);
    }
    if (scrollsVertically()) {
        axisY_.press(clock_);
    }
}

void ScrollView::handleMove(const Vec2& delta) {
    if (scrollsHorizontally()) {
        axisX_.drag(delta.x, clock_);
    }
    if (scrollsVertically()) {
        axisY_.drag(delta.y, clock_);
    }
    applyInnerPosition();
}

void ScrollView::handleRelease() {
    // Both axes are released whatever the direction is now, so one that was pressed before a
    // setDirection call does not stay held.
    axisX_.release(clock_);
    axisY_.release(clock_);
    applyInnerPosition();
}

void ScrollView::step(float dt) {
    // Advanced first, so that a release made by abandonTracking carries this frame's time. A lost
    // finger is dropped before the axes step, which lets content beyond an edge start back in the
    // same frame.
    clock_ += dt;
    if (isTrackingStale()) {
        abandonTracking();
    }
    axisX_.step(dt);
    axisY_.step(dt);
    applyInnerPosition(dt);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Scheduled here, not in init: a cleanup on removal drops it.
    schedule([this](float dt) { step(dt); }, SCROLL_SCHEDULE_KEY);
}

void ScrollView::onExit() {
    // A view outside the running scene gets no step calls, so the tracking has to be dropped here,
    // while leaving.
    if (activeTouch_ != nullptr) {
        abandonTracking();
    }
    Layout::onExit();
}

} // namespace engine::ui
