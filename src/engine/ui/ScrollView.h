#pragma once

#include <string>
#include <vector>

#include "engine/base/math/Color3B.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollAxis.h"

namespace engine::ui {

class ScrollBar;

/// A clipping view onto a larger inner container that a finger drags. Children added to the
/// view go into the inner container (getChildren, removeChild and the layout type act on it
/// too); the container is at least as large as the view, and its lower-left corner sits at
/// the inner container position: 0 shows its left edge and its bottom, view size minus inner
/// size its right edge and its top. A new vertical view shows the top of its content; when the
/// inner size changes the view keeps showing the same top.
///
/// Touch is on from the start. A drag that begins on the view scrolls it at once along the
/// direction(s) it scrolls; one that begins on a widget inside it (which hands its touches on,
/// see Widget) scrolls it once the finger has moved 8 density-independent points along the
/// scrolling direction, and that widget's touch then ends as CANCELED. One finger at a time; a
/// finger lost while the view or that widget was hidden lets go of the content (no inertia) on
/// the next frame. Bounce and inertia (both on by default) are those of ScrollAxis, stepped
/// every frame the view is running. Touches of the view itself are swallowed and handed on like
/// any widget's; the view takes the touches handed to it and hands them no further.
///
/// Scroll bars (on by default): one per scrolling direction, see ScrollBar.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    /// The key of the per-frame motion callback scheduled on the view.
    static constexpr const char* SCROLL_SCHEDULE_KEY = "engine.ui.scroll";

    static ScrollView* create();
    using Layout::init;
    bool init() override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled);
    bool isBounceEnabled() const { return axisX_.isBounceEnabled(); }
    void setInertiaScrollEnabled(bool enabled);
    bool isInertiaScrollEnabled() const { return axisX_.isInertiaEnabled(); }

    /// Sizes below the view's are taken as the view's.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Layout* getInnerContainer() const { return inner_; }
    /// Kept inside the range the view allows; stops any motion.
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    /// 0 is the top / the left edge, 100 the bottom / the right edge.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    /// Stops timed scrolls and inertia (content beyond an edge still returns).
    void stopAutoScroll();
    /// Whether a finger drags the content or it is moving on its own.
    bool isScrolling() const;

    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    void setScrollBarPositionFromCorner(const Vec2& fromCorner);
    void setScrollBarPositionFromCornerForVertical(const Vec2& fromCorner);
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& fromCorner);
    void setScrollBarWidth(float width);
    void setScrollBarColor(const Color3B& color);
    void setScrollBarOpacity(uint8_t opacity);
    void setScrollBarAutoHideEnabled(bool enabled);
    ScrollBar* getVerticalScrollBar() const { return verticalBar_; }
    ScrollBar* getHorizontalScrollBar() const { return horizontalBar_; }

    // --- Children go into the inner container ---------------------------------------------

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    std::vector<Node*> getChildren() const;
    size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    void setLayoutType(Type type) override;
    Type getLayoutType() const override;

    void setContentSize(const Size& size) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void onEnter() override;
    void onExit() override;

protected:
    ScrollView() = default;
    ~ScrollView() override = default;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    /// A finger went down on the view or on a widget inside it; it moved by `delta` (in the
    /// view's space) while scrolling the view; it came up.
    virtual void handlePress();
    virtual void handleMove(const Vec2& delta);
    virtual void handleRelease();
    /// The per-frame motion.
    virtual void step(float dt);

    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    ScrollAxis& axisX() { return axisX_; }
    ScrollAxis& axisY() { return axisY_; }
    /// Seconds of the view's own frames; the time base of its axes.
    float getScrollClock() const { return clock_; }
    /// Moves the inner container to the axes' positions and updates the bars.
    void applyInnerPosition(float dt = 0.0f);

private:
    void beginTracking(Touch* touch, Widget* sender);
    void endTracking();
    void abandonTracking();
    bool isTrackingStale() const;
    void refreshBounds();
    float slopDistance() const;
    void refreshBarVisibility();

    Layout* inner_ = nullptr;
    ScrollBar* verticalBar_ = nullptr;
    ScrollBar* horizontalBar_ = nullptr;
    bool scrollBarEnabled_ = true;
    Direction direction_ = Direction::VERTICAL;
    Size requestedInnerSize_;
    ScrollAxis axisX_;
    ScrollAxis axisY_;
    float clock_ = 0.0f;

    // The finger being followed; compared, never read, once its touch is over.
    const Touch* activeTouch_ = nullptr;
    bool viaChild_ = false;
    RefPtr<Widget> trackedSender_;
    bool slopPassed_ = false;
    Vec2 startLocation_;
    Vec2 lastLocation_;
};

} // namespace engine::ui
