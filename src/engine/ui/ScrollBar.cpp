/*
 * Sizes, places and fades one coloured bar from the scroll state handed to refresh. Each refresh
 * updates the idle time first, since visibility and opacity derive from it, then computes the
 * bar's length and place. Width and corner distance are stored and take effect at the next
 * refresh, while colour and opacity reach the bar at once. init must have succeeded before the
 * setters that use bar_.
 */
#include "engine/ui/ScrollBar.h"

#include <algorithm>

#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Color4B.h"
#include "engine/render/shapes/LayerColor.h"

namespace engine::ui {

ScrollBar* ScrollBar::create(Axis axis) {
    return createObjectWith(new ScrollBar(), [&](ScrollBar& object) { return object.init(axis); });
}

bool ScrollBar::init(Axis axis) {
    axis_ = axis;
    bar_ = LayerColor::create(Color4B(color_, 255), width_, width_);
    if (bar_ == nullptr) {
        return false;
    }
    addChild(bar_);
    setVisible(false);
    applyOpacity();
    return true;
}

void ScrollBar::setBarWidth(float width) {
    width_ = std::max(0.0f, width);
}

void ScrollBar::setBarColor(const Color3B& color) {
    color_ = color;
    bar_->setColor(color);
}

void ScrollBar::setBarOpacity(uint8_t opacity) {
    opacity_ = opacity;
    applyOpacity();
}

void ScrollBar::setPositionFromCorner(const Vec2& fromCorner) {
    fromCorner_ = fromCorner;
}

void ScrollBar::setAutoHideEnabled(bool enabled) {
    autoHide_ = enabled;
    applyOpacity();
}

uint8_t ScrollBar::getShownOpacity() const {
    if (!autoHide_ || idleTime_ <= HIDE_DELAY) {
        return opacity_;
    }
    // With opacity 160 and 0.3 s idle, the fade is half done and the bar is drawn at about 80.
    const float fade = std::clamp((idleTime_ - HIDE_DELAY) / FADE_TIME, 0.0f, 1.0f);
    return static_cast<uint8_t>(static_cast<float>(opacity_) * (1.0f - fade));
}

void ScrollBar::applyOpacity() {
    bar_->setOpacity(getShownOpacity());
}

Rect ScrollBar::getBarRect() const {
    return {bar_->getPosition(), bar_->getContentSize()};
}

void ScrollBar::refresh(const Size& viewSize, float contentLength, float offset, bool moving,
                        float dt) {
    // Counted before the early return below, so the countdown goes on while the bar is hidden.
    idleTime_ = moving ? 0.0f : idleTime_ + dt;
    const bool vertical = axis_ == Axis::VERTICAL;
    const float viewLength = vertical ? viewSize.height : viewSize.width;
    // The half point of tolerance hides the bar for rounding differences and keeps range above
    // zero for the division below.
    if (contentLength <= viewLength + 0.5f || viewLength <= 0.0f) {
        setVisible(false);
        return;
    }
    // A faded-out bar is not drawn at all.
    setVisible(getShownOpacity() > 0);
    const float margin = vertical ? fromCorner_.y : fromCorner_.x;
    const float track = std::max(0.0f, viewLength - 2.0f * margin);
    const float range = contentLength - viewLength;
    // A view of 400 on content of 1000 with margin 4 has a track of 392 and a bar of 156.8.
    float length = track * viewLength / contentLength;
    // Overscrolling squeezes the bar against the end it went past.
    const float over = offset < 0.0f ? -offset : std::max(0.0f, offset - range);
    // Overscrolling by 50 shortens that bar to 106.8. It stops shrinking at twice its width, or at
    // the track length if that is less.
    length = std::max(std::min(width_ * 2.0f, track), length - over);
    const float progress = std::clamp(offset / range, 0.0f, 1.0f);
    // At progress 1 the bar's far end meets the track's end whatever its length, so a squeezed bar
    // stays against that end.
    const float start = margin + (track - length) * progress;
    if (vertical) {
        // Offset 0 is the top of the content, so the bar starts at the top.
        bar_->setContentSize(Size(width_, length));
        bar_->setPosition(viewSize.width - fromCorner_.x - width_ / 2.0f,
                          viewSize.height - start - length);
    } else {
        bar_->setContentSize(Size(length, width_));
        bar_->setPosition(start, fromCorner_.y - width_ / 2.0f);
    }
    applyOpacity();
}

} // namespace engine::ui
