/*
 * Raises a spinning coin and a number from below the screen when thunders are added, and lowers
 * them when the display time has run out. show starts the rise unless the pair is already up, adds
 * to the total and restarts the timer; update counts the timer down and calls hide. raised_ drops
 * as soon as the fall begins, while shown_ stays true until the count has arrived, so the two
 * differ during the fall.
 */
#include "ui/hud/ThunderCounter.h"

#include <string>

#include "app/shared/Constants.h"
#include "engine/base/actions/CallFunc.h"
#include "engine/base/actions/MoveTo.h"
#include "engine/base/actions/RepeatForever.h"
#include "engine/base/actions/RotateBy.h"
#include "engine/base/actions/Sequence.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/text/Label.h"

namespace tavelorn {
namespace {

constexpr float COIN_SCALE = 20.0f;
constexpr float SPIN_SECONDS = 3.5f;
constexpr float RISE_SECONDS = 0.4f;
constexpr float FALL_SECONDS = 0.6f;
constexpr int MOVE_TAG = 0x7d01;

} // namespace

ThunderCounter::ThunderCounter(engine::Node* parent, const engine::Vec2& origin)
    : coinHome_(origin.x + 50, origin.y - 200) {
    coin_ = engine::Sprite3D::create("coin.c3b", "thunder_game_over.png");
    float coinWidth = 0.0f;
    if (coin_ != nullptr) {
        coin_->setScale(COIN_SCALE);
        coin_->setPosition(coinHome_);
        coin_->setCullFaceEnabled(true);
        // Drawn among the HUD's pictures, in their order, not in the world's depth pass.
        coin_->setForce2DQueue(true);
        coin_->runAction(engine::RepeatForever::create(
            engine::RotateBy::create(SPIN_SECONDS, engine::Vec3(0.0f, 360.0f, 0.0f))));
        parent->addChild(coin_);
        // Measured after scaling, so that the count starts one coin width to the right. Without a
        // coin the width stays 0 and the count takes the coin's place.
        coinWidth = coin_->getBoundingBox().size.width;
    }
    countHome_ = engine::Vec2(coinHome_.x + coinWidth, coinHome_.y);
    count_ = engine::Label::createWithBMFont(bm_font_name_yellow, "123");
    if (count_ != nullptr) {
        count_->setScale(0.7f);
        count_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        count_->setPosition(countHome_);
        parent->addChild(count_);
    }
}

// The lift is measured from the home positions: with an origin at y = 0 the coin's home is -200,
// and a lift of 250 takes it to 50.
void ThunderCounter::moveTo(float seconds, float lift, bool hidden) {
    const engine::Vec2 up(0.0f, lift);
    if (coin_ != nullptr) {
        coin_->stopActionByTag(MOVE_TAG);
        auto* move = engine::MoveTo::create(seconds, coinHome_ + up);
        move->setTag(MOVE_TAG);
        coin_->runAction(move);
    }
    if (count_ != nullptr) {
        count_->stopActionByTag(MOVE_TAG);
        engine::Action* move = engine::MoveTo::create(seconds, countHome_ + up);
        if (hidden) {
            // The callback is part of the tagged sequence, so a new rise that stops the fall also
            // stops the callback, and shown_ stays true.
            move = engine::Sequence::create(static_cast<engine::FiniteTimeAction*>(move),
                                            engine::CallFunc::create([this] { shown_ = false; }));
        }
        move->setTag(MOVE_TAG);
        count_->runAction(move);
    } else if (hidden) {
        // With no label there is no action to carry the callback, so the flag drops at once.
        shown_ = false;
    }
}

void ThunderCounter::show(int n) {
    if (!raised_) {
        raised_ = true;
        shown_ = true;
        moveTo(RISE_SECONDS, RISE, false);
    }
    thunders_ += n;
    if (count_ != nullptr) {
        count_->setString(std::to_string(thunders_));
    }
    timer_ = SHOW_SECONDS;
}

void ThunderCounter::update(float dt) {
    // A timer at or below zero means idle, which makes hide run once per display and not on every
    // frame.
    if (timer_ <= 0.0f) {
        return;
    }
    timer_ -= dt;
    if (timer_ <= 0.0f) {
        hide();
    }
}

void ThunderCounter::hide() {
    // Absolute targets: a thunder caught while the count goes down raises it from where it is.
    raised_ = false;
    moveTo(FALL_SECONDS, 0.0f, true);
}

} // namespace tavelorn
