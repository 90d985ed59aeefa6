/*
 * Collects tricks into a combo, lists them on the HUD and turns them into score. add appends a
 * trick and lets rebuild work out count and points from the whole list, refresh the display and
 * restart the timer. update counts that timer down and calls cash, which can also be called
 * directly. cash fades the list out, adds the gain to the trick score, posts it as an event and
 * passes the new total to the run statistics.
 */
#include "ui/hud/TrickCombo.h"

#include <algorithm>
#include <cmath>

#include "app/events/GameEventBus.h"
#include "app/events/ScoreEvent.h"
#include "app/shared/Constants.h"
#include "engine/base/actions/ActionFloat.h"
#include "engine/base/actions/EaseExponentialOut.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/actions/FadeOut.h"
#include "engine/base/actions/MoveBy.h"
#include "engine/base/actions/MoveTo.h"
#include "engine/base/actions/Spawn.h"
#include "engine/base/log/Log.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "rules/Game.h"

namespace tavelorn {
namespace {

using events::TrickType;

constexpr float MARGIN = 20.0f;
constexpr float LINE_STEP = 40.0f;
constexpr float RULE_WIDTH = 1200.0f;
constexpr float MOVE_SECONDS = 0.3f;
constexpr float SLIDE_SECONDS = 0.5f;
constexpr float SCORE_COUNT_SECONDS = 1.0f;
// Tags of the actions a rebuild or a cash replaces.
constexpr int FADE_TAG = 0x7c01;
constexpr int MOVE_TAG = 0x7c02;

// The anchor is at the right edge, so texts of different lengths end at the same margin and grow
// to the left. The result can be null, which the users of the labels have to check.
engine::Label* makeLabel(engine::Node* parent, const std::string& text, float scale,
                         const engine::Vec2& at) {
    auto* label = engine::Label::createWithBMFont(bm_font_name_yellow, text);
    if (label == nullptr) {
        engine::log("ERROR TrickCombo: no label in %s", bm_font_name_yellow.c_str());
        return nullptr;
    }
    label->setScale(scale);
    label->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    label->setPosition(at);
    label->setOpacity(0);
    parent->addChild(label);
    return label;
}

// Stopping the action with the same tag first keeps two moves or two fades from pulling at one
// node. A move and a fade have different tags and can run together.
void runTagged(engine::Node* node, engine::Action* action, int tag) {
    node->stopActionByTag(tag);
    action->setTag(tag);
    node->runAction(action);
}

} // namespace

int TrickCombo::pointsOf(TrickType trick) {
    switch (trick) {
    case TrickType::Backflip:
    case TrickType::SlideThru:
        return 85;
    case TrickType::CatapultLaunch:
        return 515;
    case TrickType::Sprint:
    case TrickType::DoubleJump:
        return 110;
    case TrickType::Horse:
    case TrickType::Glider:
        return 150;
    }
    // A value without a case brings no points, yet rebuild still counts it in the multiplier.
    return 0;
}

std::string TrickCombo::labelOf(TrickType trick) {
    switch (trick) {
    case TrickType::Backflip:
        return "backflip";
    case TrickType::CatapultLaunch:
        return "catapult launch";
    case TrickType::SlideThru:
        return "slide-thru";
    case TrickType::Sprint:
        return "sprint";
    case TrickType::DoubleJump:
        return "double jump";
    case TrickType::Horse:
        return "ride-on";
    case TrickType::Glider:
        return "glide-on";
    }
    return "";
}

TrickCombo::TrickCombo(engine::Node* parent, const engine::Vec2& origin,
                       const engine::Size& visible)
    : origin_(origin), visible_(visible) {
    scoreLabel_ = makeLabel(parent, "0", 0.8f, right(visible.height - 90));
    rule_ = engine::Sprite::createWithSpriteFrameName("line_horizontal.png");
    if (rule_ != nullptr) {
        // The rule has no width until rebuild fits it to the widest line.
        rule_->setScale(0.0f, 0.5f);
        rule_->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        rule_->setPosition(right(visible.height - 50));
        rule_->setOpacity(0);
        parent->addChild(rule_);
    }
    comboLabel_ = makeLabel(parent, "0", 0.65f, right(visible.height - 50));
    for (int i = 0; i < LINES; ++i) {
        // The six lines stand 130, 170, 210, 250, 290 and 330 below the top of the visible area.
        lines_[static_cast<size_t>(i)] =
            makeLabel(parent, "", 0.65f, right(visible.height - 130 - LINE_STEP * float(i)));
    }
}

engine::Vec2 TrickCombo::right(float y) const {
    return engine::Vec2(origin_.x + visible_.width - MARGIN, origin_.y + y);
}

void TrickCombo::add(TrickType trick) {
    tricks_.push_back(trick);
    rebuild();
}

void TrickCombo::rebuild() {
    if (rule_ != nullptr) {
        rule_->stopActionByTag(FADE_TAG);
    }
    if (comboLabel_ != nullptr) {
        comboLabel_->stopActionByTag(FADE_TAG);
    }
    // The loop below goes through the whole list again, so both totals must start from zero. A
    // backflip and a glider give 85 + 150 = 235 points and a count of 2, shown as "235 x 2".
    comboCount_ = 0;
    comboPoints_ = 0;
    float widest = 0.0f;
    for (size_t i = 0; i < tricks_.size(); ++i) {
        const bool newest = i + 1 == tricks_.size();
        // Appended rather than "+" + label: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
        std::string text(newest ? "+" : "");
        text += labelOf(tricks_[i]);
        comboPoints_ += pointsOf(tricks_[i]);
        comboCount_ += 1;
        // Tricks beyond the sixth share the last line, which shows the latest.
        engine::Label* line = lines_[std::min(i, lines_.size() - 1)];
        if (line == nullptr) {
            continue;
        }
        line->setString(text);
        // The content size does not include the label's scale, so it is multiplied in to get the
        // width on the screen.
        widest = std::max(widest, line->getContentSize().width * line->getScaleX());
        // An opaque line is in place or still sliding there and only needs its new text. Any other
        // line starts a quarter of the visible width to the right of its home and slides in;
        // stopping its actions also ends a fade-out begun by cash.
        if (line->getOpacity() != 255) {
            const engine::Vec2 home(
                right(visible_.height - 130 - LINE_STEP * float(std::min(i, lines_.size() - 1))));
            line->stopAllActions();
            line->setOpacity(255);
            line->setPosition(engine::Vec2(home.x + visible_.width / 4, home.y));
            line->runAction(
                engine::EaseExponentialOut::create(engine::MoveTo::create(SLIDE_SECONDS, home)));
        }
    }
    const std::string comboText =
        std::to_string(comboPoints_) + " x " + std::to_string(comboCount_);
    // Set ahead of the early return below, so that the seventh and later tricks prolong the combo
    // too.
    comboTimer_ = COMBO_SECONDS;
    if (rule_ != nullptr) {
        // A widest line of 300 units gives a scale of 300 / 1200 = 0.25.
        rule_->setScaleX(widest / RULE_WIDTH);
    }
    // From the seventh trick on no line is added, so the rule and the combo label keep the places
    // the sixth gave them and only the text changes.
    if (tricks_.size() > LINES) {
        if (comboLabel_ != nullptr) {
            comboLabel_->setString(comboText);
        }
        return;
    }
    const float n = float(tricks_.size());
    if (rule_ != nullptr) {
        if (rule_->getOpacity() != 255) {
            runTagged(rule_, engine::FadeIn::create(MOVE_SECONDS), FADE_TAG);
        }
        // With three tricks the last line is 210 below the top, the rule 147 + 80 = 227 and the
        // combo label 130 + 120 = 250.
        runTagged(rule_,
                  engine::MoveTo::create(MOVE_SECONDS,
                                         right(visible_.height - 147 - LINE_STEP * (n - 1))),
                  MOVE_TAG);
    }
    if (comboLabel_ != nullptr) {
        const engine::Vec2 target = right(visible_.height - 130 - LINE_STEP * n);
        if (comboLabel_->getOpacity() != 255) {
            comboLabel_->setPosition(target);
            runTagged(comboLabel_, engine::FadeIn::create(MOVE_SECONDS), FADE_TAG);
        }
        runTagged(comboLabel_, engine::MoveTo::create(MOVE_SECONDS, target), MOVE_TAG);
        comboLabel_->setString(comboText);
    }
}

void TrickCombo::update(float dt) {
    // Zero stands for no running combo, and cash sets the timer back to it.
    if (comboTimer_ <= 0.0f) {
        return;
    }
    comboTimer_ -= dt;
    if (comboTimer_ <= 0.0f) {
        cash();
    }
}

void TrickCombo::cash() {
    // Reset before the check for tricks, so that a direct call also ends the countdown.
    comboTimer_ = 0.0f;
    if (tricks_.empty()) {
        return;
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i] != nullptr) {
            lines_[i]->stopAllActions();
            // The first line fades in 0.2 s and the sixth in 0.7 s, so the list vanishes from top
            // to bottom.
            lines_[i]->runAction(engine::FadeOut::create(0.2f + 0.1f * float(i)));
        }
    }
    if (comboLabel_ != nullptr && scoreLabel_ != nullptr) {
        comboLabel_->stopAllActions();
        comboLabel_->runAction(
            engine::Spawn::create(engine::FadeOut::create(0.5f),
                                  engine::MoveTo::create(0.5f, scoreLabel_->getPosition())));
    }
    if (rule_ != nullptr) {
        rule_->stopAllActions();
        rule_->runAction(engine::FadeOut::create(0.1f));
    }
    tricks_.clear();
    // Clearing the list leaves count and points alone; they keep the figures of this combo until
    // the next rebuild. For 235 points and a count of 2 the gain is 470.
    const int gain = comboCount_ * comboPoints_;
    const int before = trickScore_;
    trickScore_ += gain;
    events::postGameEvent(events::ScoreEvent(gain));
    if (scoreLabel_ != nullptr) {
        // The callback captures this copy of the pointer, so it needs only the label its action
        // runs on and not the TrickCombo. The tag makes a second cash within the second replace
        // the running count, which then starts at the score before the new gain.
        engine::Label* label = scoreLabel_;
        runTagged(label,
                  engine::ActionFloat::create(
                      SCORE_COUNT_SECONDS, float(before), float(trickScore_),
                      [label](float value) {
                          label->setString(std::to_string(int(std::lround(value))));
                      }),
                  MOVE_TAG);
    }
    Game::instance().getGamePlayStats()->setTrickScore(trickScore_);
}

} // namespace tavelorn
