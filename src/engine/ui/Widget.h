#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/RelativeLayoutParameter.h"

namespace engine {
class Event;
class Touch;
} // namespace engine

namespace engine::ui {

/// The base of the menus' widgets: a node that takes touches one at a time through the
/// Director's event dispatcher (a one-by-one listener with scene-graph priority, so the widget
/// drawn in front hears a touch first).
///
/// Touch (off by default; buttons, check boxes and scrolling views switch it on): a touch that
/// begins inside the widget's content rectangle, and inside every clipping layout around it,
/// while the widget and its widget ancestors are enabled is claimed: the widget is highlighted
/// (pressed) and hears BEGAN. While the finger moves it hears MOVED and is highlighted only
/// while the finger is over it. On release it hears ENDED, and the click callback runs, when
/// the finger is still over it; otherwise CANCELED. A touch cancelled by the system, or taken
/// over by a scrolling ancestor (see yieldTouch), ends as CANCELED. A touch that begins
/// elsewhere is left to the listeners behind.
///
/// Swallowing (on by default): a claimed touch is hidden from the listeners behind the widget.
/// Propagating (on by default): each phase of the widget's touches is first handed to the
/// nearest widget ancestor (interceptTouchEvent), so that a scroll view can scroll when a drag
/// starts on one of its buttons.
///
/// Look: bright (default) or dimmed (setBright(false): the disabled picture, where the widget
/// has one). Enabled only decides whether touches are taken. Widgets cascade their opacity and
/// colour to their children. The anchor is the middle unless a subclass says otherwise.
///
/// Callbacks may remove the widget, or replace the callbacks; the widget stays alive until
/// they return.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    /// Where a picture name is looked up: a picture file, or a sprite frame of a loaded sheet.
    enum class TextureResType { LOCAL, PLIST };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    using Node::init;
    bool init() override;

    // --- Touch -----------------------------------------------------------------------------------

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// A disabled widget keeps its look but takes no touch; nor do the widgets inside it.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    void setPropagateTouchEvents(bool propagate) { propagateTouches_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouches_; }

    /// Every phase of every claimed touch, after the ancestors have seen it. Replaces the
    /// previous callback; an empty one removes it.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    /// A release over the widget (after the ENDED touch event).
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    /// Whether the world point (the scene's space, as touches are) is inside the content
    /// rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// Whether a clipping layout around the widget hides the world point.
    bool isClippedOut(const Vec2& worldPoint) const;

    /// Where the current or last touch began, last moved and ended (world points).
    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }

    /// A descendant's touch phase, before the descendant reacts. Here it goes on to the
    /// nearest widget ancestor when this widget propagates touches; scrolling views use it.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    /// An ancestor takes the current touch over: the highlight goes off and stays off, and
    /// the release will be CANCELED.
    void yieldTouch();
    /// Whether a touch is claimed and not yet over.
    bool isTouchInProgress() const { return touchInProgress_; }
    /// Whether the widget's listener holds the touch: claimed, and its end not yet delivered.
    /// The dispatcher drops a touch that ends while the widget is hidden or paused without
    /// telling it; such a touch is taken as cancelled when the next one begins.
    bool holdsTouch(const Touch* touch) const;

    // --- Look
    // --------------------------------------------------------------------------------------

    void setBright(bool bright);
    bool isBright() const { return bright_; }
    /// The pressed look; set by touches, or by hand.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // --- Layout
    // ------------------------------------------------------------------------------------

    /// Parameters for the horizontal / vertical layouts and for relative layouts around the
    /// widget; a widget keeps one of each.
    void setLayoutParameter(const LinearLayoutParameter& parameter);
    void setLayoutParameter(const RelativeLayoutParameter& parameter);
    /// Null when none was set.
    const LinearLayoutParameter* getLinearLayoutParameter() const;
    const RelativeLayoutParameter* getRelativeLayoutParameter() const;
    /// Counts the changes that move a widget in a layout (size, scale, anchor, parameters),
    /// so that layouts see them.
    uint64_t getLayoutRevision() const { return layoutRevision_; }

    /// The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;
    /// Whether this widget hides its children outside its content rectangle (clipping
    /// layouts).
    virtual bool isClippingChildren() const { return false; }

    void setContentSize(const Size& size) override;
    void setAnchorPoint(const Vec2& anchor) override;
    void setScale3D(const Vec3& scale) override;
    void onEnter() override;
    void onExit() override;

protected:
    Widget() = default;
    ~Widget() override;

    /// The listener's phases; overrides call these to keep the standard behaviour.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    /// A release over the widget: the ENDED event and the click callback. Check boxes toggle
    /// after it.
    virtual void releaseUpEvent();
    /// Highlight or brightness changed: pictures follow.
    virtual void onPressStateChanged() {}
    /// Sends the phase to the callback.
    void emitTouchEvent(TouchEventType type);
    void bumpLayoutRevision() { ++layoutRevision_; }

private:
    void registerListener();
    void propagate(TouchEventType type, Touch* touch);
    bool isAncestorsEnabled() const;
    void finishTouch();

    RefPtr<EventListenerTouchOneByOne> listener_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool propagateTouches_ = true;
    bool touchInProgress_ = false;
    bool touchYielded_ = false;
    // Compared, never read: it may be gone once its touch is over.
    const Touch* currentTouch_ = nullptr;
    Vec2 touchBegan_;
    Vec2 touchMoved_;
    Vec2 touchEnded_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    std::optional<LinearLayoutParameter> linearParameter_;
    std::optional<RelativeLayoutParameter> relativeParameter_;
    uint64_t layoutRevision_ = 0;
};

} // namespace engine::ui
