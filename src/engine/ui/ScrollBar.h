#pragma once

#include <cstdint>

#include "engine/base/math/Color3B.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/scene/Node.h"

namespace engine {
class LayerColor;
}

namespace engine::ui {

/// The thin bar a scrolling view shows along one edge: its length tells how much of the
/// content is in view, its place where. A vertical bar runs up the right edge, a horizontal
/// one along the bottom; the position from the corner (bottom-right for vertical, bottom-left
/// for horizontal) is the distance from the side edge to the bar's middle line and from the
/// ends of the edge to the bar's ends. Hidden (not drawn) while everything fits in the view
/// and while faded out.
///
/// Auto-hide (on by default): the bar shows while the content moves and fades out 0.2 s after
/// it stops.
class ScrollBar : public Node {
public:
    enum class Axis { VERTICAL, HORIZONTAL };

    static constexpr float DEFAULT_WIDTH = 4.0f;
    static constexpr float HIDE_DELAY = 0.2f;
    static constexpr float FADE_TIME = 0.2f;

    static ScrollBar* create(Axis axis);
    using Node::init;
    bool init(Axis axis);

    Axis getAxis() const { return axis_; }
    void setBarWidth(float width);
    float getBarWidth() const { return width_; }
    void setBarColor(const Color3B& color);
    const Color3B& getBarColor() const { return color_; }
    void setBarOpacity(uint8_t opacity);
    uint8_t getBarOpacity() const { return opacity_; }
    void setPositionFromCorner(const Vec2& fromCorner);
    const Vec2& getPositionFromCorner() const { return fromCorner_; }
    void setAutoHideEnabled(bool enabled);
    bool isAutoHideEnabled() const { return autoHide_; }

    /// Places the bar for a view of `viewSize` showing content `contentLength` long along the
    /// bar's axis, `offset` being how far the view is from the content's start (beyond 0 or
    /// beyond the end while overscrolled: the bar shortens). `moving` restarts the auto-hide
    /// countdown; dt advances it.
    void refresh(const Size& viewSize, float contentLength, float offset, bool moving, float dt);

    /// The bar's rectangle in the view (tests).
    Rect getBarRect() const;
    /// The opacity the bar is drawn with now, after auto-hide.
    uint8_t getShownOpacity() const;

private:
    void applyOpacity();

    Axis axis_ = Axis::VERTICAL;
    LayerColor* bar_ = nullptr;
    float width_ = DEFAULT_WIDTH;
    Color3B color_{64, 64, 64};
    uint8_t opacity_ = 160;
    Vec2 fromCorner_{4.0f, 4.0f};
    bool autoHide_ = true;
    float idleTime_ = HIDE_DELAY + FADE_TIME;
};

} // namespace engine::ui
