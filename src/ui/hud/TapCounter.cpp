/*
 * Shows the number of taps still needed as a label that pops in size whenever a count of at least
 * one is set. The number is stored even if the label could not be created, so getTaps does not
 * depend on the display.
 */
#include "ui/hud/TapCounter.h"

#include <string>

#include "app/shared/Constants.h"
#include "engine/base/actions/ScaleTo.h"
#include "engine/base/actions/Sequence.h"
#include "engine/render/text/Label.h"

namespace tavelorn {
namespace {

constexpr float SCALE = 1.5f;
constexpr int POP_TAG = 0x7d11;

} // namespace

TapCounter::TapCounter(engine::Node* parent, const engine::Vec2& origin,
                       const engine::Size& visible) {
    label_ = engine::Label::createWithBMFont(bm_font_name_yellow, "");
    if (label_ == nullptr) {
        return;
    }
    label_->setScale(SCALE);
    label_->setPosition(
        engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2 + 75));
    label_->setOpacity(0);
    parent->addChild(label_);
}

void TapCounter::setTaps(int taps) {
    taps_ = taps;
    if (label_ == nullptr) {
        return;
    }
    // Only the opacity changes here; the old text stays in the label until the next count replaces
    // it.
    if (taps < 1) {
        label_->setOpacity(0);
        return;
    }
    label_->setOpacity(255);
    label_->setString("tap " + std::to_string(taps) + " x to stand up");
    // A new count can come within the 0.2 s of the last pop, and two scalings must not work on the
    // label at once.
    label_->stopActionByTag(POP_TAG);
    auto* pop = engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.8f),
                                         engine::ScaleTo::create(0.1f, 1.4f));
    pop->setTag(POP_TAG);
    label_->runAction(pop);
}

} // namespace tavelorn
