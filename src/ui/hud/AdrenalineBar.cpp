/*
 * Draws the adrenaline bar and moves it a little toward the current value on each update. The
 * constructor hangs the frame on the bar, so moving, scaling or shaking the bar carries the frame
 * along. full_ is a latch: reaching 100 sets it and starts the shake, and only a value of 0 clears
 * it. It starts out set, so the bar does not shake until adrenaline has been spent and filled
 * again.
 */
#include "ui/hud/AdrenalineBar.h"

#include <algorithm>

#include "app/shared/MathUtilities.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/actions/RepeatForever.h"
#include "engine/base/actions/RotateTo.h"
#include "engine/base/actions/Sequence.h"
#include "engine/render/sprites/ProgressTimer.h"
#include "engine/render/sprites/Sprite.h"

namespace tavelorn {
namespace {

constexpr float BAR_SCALE = 0.85f;
constexpr float EASE = 0.1f;

} // namespace

AdrenalineBar::AdrenalineBar(engine::Node* parent, const engine::Vec2& origin,
                             const engine::Size& visible) {
    bar_ = engine::ProgressTimer::create(
        engine::Sprite::createWithSpriteFrameName("bar_progress.png"));
    if (bar_ == nullptr) {
        return;
    }
    bar_->setType(engine::ProgressTimer::Type::BAR);
    // With the midpoint on the left edge and change along x only, the bar fills from left to
    // right.
    bar_->setMidpoint(engine::Vec2(0.0f, 0.5f));
    bar_->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
    bar_->setPercentage(100.0f);
    bar_->setScale(BAR_SCALE);
    bar_->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height - 50));
    // Bar and frame start transparent, each with its own opacity, and nothing here raises it;
    // whoever shows the HUD must fade in both.
    bar_->setOpacity(0);
    parent->addChild(bar_);
    frame_ = engine::Sprite::createWithSpriteFrameName("bar_background.png");
    if (frame_ != nullptr) {
        const engine::Size size = bar_->getContentSize();
        frame_->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        frame_->setOpacity(0);
        bar_->addChild(frame_, 1);
    }
}

void AdrenalineBar::update(int adrenaline) {
    adrenaline_ = adrenaline;
    if (bar_ == nullptr) {
        return;
    }
    if (adrenaline_ >= 100) {
        adrenaline_ = 100;
        // Starts the endless shake once; without the latch every frame at 100 would add another.
        if (!full_) {
            full_ = true;
            bar_->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::DelayTime::create(3.0f), engine::RotateTo::create(0.1f, -5.0f),
                engine::RotateTo::create(0.1f, 5.0f), engine::RotateTo::create(0.1f, -5.0f),
                engine::RotateTo::create(0.1f, 5.0f), engine::RotateTo::create(0.1f, 0.0f))));
        }
    } else if (adrenaline_ == 0) {
        // Values from 1 to 99 do not come here, so a shake goes on while the adrenaline drains.
        full_ = false;
        // A bar still fading in keeps its fade.
        if (bar_->getOpacity() == 255) {
            bar_->stopAllActions();
        }
        // The shake may have been stopped in mid-swing, which would leave the bar tilted.
        bar_->setRotation(0.0f);
    }
    // Covers a tenth of the remaining gap per call, so a drop from 100 to 0 shows 90, 81, 72.9 and
    // so on. The speed therefore depends on the frame rate.
    bar_->setPercentage(
        MathUtilities::lerp(bar_->getPercentage(), float(std::max(adrenaline_, 0)), EASE));
}

} // namespace tavelorn
