/*
 * Shows, hides and shakes the warning sign as StoneWarning decides. Each update() feeds the
 * distance to logic_ and then brings the sprite in line with its answer. shaking_ remembers what
 * the sprite is doing, so the action is started and stopped only when the answer changes.
 */
#include "ui/hud/BoulderWarning.h"

#include "audio/AudioSystem.h"
#include "engine/base/actions/RepeatForever.h"
#include "engine/base/actions/RotateBy.h"
#include "engine/base/actions/Sequence.h"
#include "engine/render/sprites/Sprite.h"

namespace tavelorn {
namespace {

constexpr int SHAKE_TAG = 0x7d21;

} // namespace

BoulderWarning::BoulderWarning(engine::Node* parent, const engine::Vec2& origin,
                               const engine::Size& visible)
    : logic_(*AudioSystem::instance()) {
    sprite_ = engine::Sprite::createWithSpriteFrameName("warning_yellow.png");
    if (sprite_ == nullptr) {
        return;
    }
    sprite_->setPosition(engine::Vec2(origin.x + 50, origin.y + visible.height - 150));
    // update() switches only the visibility, so the sign stays unseen until its opacity is raised
    // from outside.
    sprite_->setOpacity(0);
    sprite_->setVisible(false);
    parent->addChild(sprite_);
}

void BoulderWarning::update(int distance, bool runStarted) {
    // Runs before the sprite check, so the warning's logic works even without a picture.
    logic_.update(distance, runStarted);
    if (sprite_ == nullptr) {
        return;
    }
    sprite_->setVisible(logic_.isShown());
    if (logic_.isShaking() && !shaking_) {
        shaking_ = true;
        // The turns below are relative: from -5 degrees, +10 and -10 swing the sign between -5 and
        // 5.
        sprite_->setRotation(-5.0f);
        auto* shake = engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateBy::create(0.1f, 10.0f), engine::RotateBy::create(0.1f, -10.0f)));
        shake->setTag(SHAKE_TAG);
        sprite_->runAction(shake);
    } else if (!logic_.isShaking() && shaking_) {
        shaking_ = false;
        // Stopping by tag leaves other actions on the sprite, such as a fade, running.
        sprite_->stopActionByTag(SHAKE_TAG);
        sprite_->setRotation(0.0f);
    }
}

} // namespace tavelorn
