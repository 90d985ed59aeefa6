/*
 * Places a transparent label 100 units above the middle of the visible area and blinks it with one
 * finite chain of actions. A null label_ means that creation failed or that the hint was removed,
 * and show and remove then do nothing.
 */
#include "ui/hud/StartHint.h"

#include "app/shared/Constants.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/actions/FadeOut.h"
#include "engine/base/actions/Repeat.h"
#include "engine/base/actions/Sequence.h"
#include "engine/render/text/Label.h"

namespace tavelorn {

StartHint::StartHint(engine::Node* parent, const engine::Vec2& origin,
                     const engine::Size& visible) {
    label_ = engine::Label::createWithBMFont(bm_font_name_yellow, "tap to push the boulder");
    if (label_ == nullptr) {
        return;
    }
    label_->setScale(1.5f);
    label_->setPosition(
        engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2 + 100));
    label_->setOpacity(0);
    parent->addChild(label_);
}

void StartHint::show() {
    if (label_ == nullptr) {
        return;
    }
    // One round takes 0.5 + 2 + 0.5 + 2 = 5 s, so ten rounds after the 3 s delay end 53 s after
    // the call, with the label transparent again.
    label_->runAction(engine::Sequence::create(
        engine::DelayTime::create(3.0f),
        engine::Repeat::create(engine::Sequence::create(
                                   engine::FadeIn::create(0.5f), engine::DelayTime::create(2.0f),
                                   engine::FadeOut::create(0.5f), engine::DelayTime::create(2.0f)),
                               10)));
}

void StartHint::remove() {
    if (label_ == nullptr) {
        return;
    }
    label_->stopAllActions();
    label_->removeFromParent();
    // label_ is a plain pointer that must not be used once the node has left its parent.
    label_ = nullptr;
}

} // namespace tavelorn
