/*
 * Shows completed missions one at a time in a single label and star that are reused for each.
 * add() queues a mission and starts the banner if none is up; showFront() plays the animation,
 * whose last step calls done(), which drops the front and starts the next. The mission on show
 * stays at the front of the queue until its banner has gone down, so getQueued() counts it too.
 */
#include "ui/hud/MissionBanner.h"

#include "app/shared/Constants.h"
#include "engine/base/actions/CallFunc.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/actions/EaseBackOut.h"
#include "engine/base/actions/MoveBy.h"
#include "engine/base/actions/Sequence.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "progression/Mission.h"
#include "ui/StrikeThroughLabel.h"

namespace tavelorn {
namespace {

constexpr float SCALE = 0.7f;
constexpr float RISE = 100.0f;

} // namespace

MissionBanner::MissionBanner(engine::Node* parent, const engine::Vec2& origin,
                             const engine::Size& visible)
    : origin_(origin), visible_(visible) {
    label_ = StrikeThroughLabel::createWithBMFont(bm_font_name_yellow, "dummy mission");
    if (label_ == nullptr) {
        return;
    }
    label_->setScale(SCALE);
    label_->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y - 50));
    label_->enableStrikethrough(true);
    parent->addChild(label_);
    star_ = engine::Sprite::createWithSpriteFrameName("star_full.png");
    if (star_ != nullptr) {
        star_->setScale(0.5f);
        // The content size ignores the label's scale, so it is multiplied in to get the width on
        // screen.
        const float width = label_->getContentSize().width * SCALE;
        star_->setPosition(engine::Vec2(label_->getPositionX() - width / 2 - 25, origin.y - 52));
        parent->addChild(star_);
    }
}

const missions::Mission* MissionBanner::getShown() const {
    return queue_.empty() ? nullptr : queue_.front().get();
}

void MissionBanner::add(std::shared_ptr<missions::Mission> mission) {
    if (mission == nullptr) {
        return;
    }
    queue_.push_back(std::move(mission));
    // One entry means the queue was empty and no banner is up. Otherwise done() will reach the
    // mission in its turn.
    if (queue_.size() == 1) {
        showFront();
    }
}

void MissionBanner::showFront() {
    if (label_ == nullptr) {
        return;
    }
    label_->stopAllActions();
    // The moves below are relative, so each banner must start from the same place below the edge.
    label_->setPosition(engine::Vec2(origin_.x + visible_.width / 2, origin_.y - 50));
    label_->enableStrikethrough(false);
    label_->setString(queue_.front()->description);
    // Measured after setString(), since the star's place depends on the new text: a width of 400
    // is 280 on screen, which puts the star 140 + 25 = 165 left of the centre.
    const float width = label_->getContentSize().width * SCALE;
    // Takes 0.4 + 5 + 0.7 = 6.1 seconds in all. The callbacks hold a raw pointer to this banner,
    // so it must outlive the label's actions.
    label_->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveBy::create(0.4f, engine::Vec2(0.0f, RISE))),
        engine::CallFunc::create([this] { label_->enableStrikethrough(true); }),
        engine::DelayTime::create(STAY_SECONDS),
        engine::EaseBackOut::create(engine::MoveBy::create(0.7f, engine::Vec2(0.0f, -RISE))),
        engine::CallFunc::create([this] { done(); })));
    if (star_ != nullptr) {
        star_->stopAllActions();
        star_->setPosition(engine::Vec2(label_->getPositionX() - width / 2 - 25, origin_.y - 52));
        // Uses the label's durations to stay beside it. The star rises from -52 to 52 but sinks
        // only to -48; setting the position above keeps those 4 points from adding up over several
        // banners.
        star_->runAction(engine::Sequence::create(
            engine::EaseBackOut::create(engine::MoveBy::create(0.4f, engine::Vec2(0.0f, 104.0f))),
            engine::DelayTime::create(STAY_SECONDS),
            engine::EaseBackOut::create(engine::MoveBy::create(0.7f, engine::Vec2(0.0f, -RISE)))));
    }
}

void MissionBanner::done() {
    // The queue cannot be empty here, as only showFront()'s sequence leads to this call.
    queue_.pop_front();
    if (!queue_.empty()) {
        showFront();
    }
}

} // namespace tavelorn
