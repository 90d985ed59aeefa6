/*
 * Builds one tutorial hint at a time and keeps the player's input and the game's speed in step
 * with it. show clears the previous hint, puts the parts of the new one on the parent, sets the
 * input flags, asks for slow motion where the step wants it and schedules end. end gives the flags
 * and the speed back and lets the parts fade out. nodes_ lists the parts of the current hint,
 * while the node with the dashed lines is kept apart and reused from step to step until
 * removeLines takes it away.
 */
#include "ui/hud/TutorialHints.h"

#include "app/events/GameEventBus.h"
#include "app/events/SlowMotionEvent.h"
#include "app/shared/Constants.h"
#include "engine/base/actions/CallFunc.h"
#include "engine/base/actions/FadeOut.h"
#include "engine/base/actions/MoveTo.h"
#include "engine/base/actions/RemoveSelf.h"
#include "engine/base/actions/Repeat.h"
#include "engine/base/actions/ScaleTo.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/actions/Spawn.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "ui/HudInput.h"
#include "ui/hud/DashedLines.h"

namespace tavelorn {
namespace {

constexpr float TEXT_SIZE = 60.0f;
constexpr float INSET = 2.0f;
constexpr uint8_t ILLUSTRATION_OPACITY = 200;
constexpr float TEXT_ABOVE = 60.0f;
constexpr float SLOW_SECONDS = 5.0f;
constexpr float SLOW_SCALE = 0.1f;
const char* const END_KEY = "tutorial_hint_end";
const char* const UNBLOCK_KEY = "tutorial_hint_unblock";

// ScaleTo aims at an absolute scale, so a mirrored hand needs the negative x in both halves or it
// would turn back. One pulse takes 0.1 s and ends at 1.1 times the size.
engine::FiniteTimeAction* pulseOnce(bool mirrored) {
    const float x = mirrored ? -1.0f : 1.0f;
    return engine::Sequence::create(engine::ScaleTo::create(0.05f, x, 1.0f),
                                    engine::ScaleTo::create(0.05f, 1.1f * x, 1.1f));
}

} // namespace

TutorialHints::TutorialHints(engine::Node* parent, const engine::Vec2& origin,
                             const engine::Size& visible, HudInput& input,
                             std::function<void()> showBar)
    : parent_(parent), origin_(origin), visible_(visible), input_(input),
      showBar_(std::move(showBar)) {}

engine::Vec2 TutorialHints::centre() const {
    return engine::Vec2(origin_.x + visible_.width / 2, origin_.y + visible_.height / 2);
}

void TutorialHints::clear() {
    // The old hint's timer goes first, since it could otherwise cut the next hint short. The nodes
    // are then removed at once, without the fade that end gives them.
    parent_->unschedule(END_KEY);
    for (engine::Node* node : nodes_) {
        node->removeFromParent();
    }
    nodes_.clear();
    if (lines_ != nullptr) {
        lines_->clear();
    }
}

void TutorialHints::removeLines() {
    if (lines_ != nullptr) {
        lines_->removeFromParent();
        // Null lets frame create a new node if another step asks for one later.
        lines_ = nullptr;
    }
}

void TutorialHints::frame(Part part) {
    if (part == Part::NONE) {
        return;
    }
    if (lines_ == nullptr) {
        lines_ = DashedLines::create();
        parent_->addChild(lines_);
    }
    const float x0 = origin_.x;
    const float y0 = origin_.y;
    const float w = visible_.width;
    const float h = visible_.height;
    // With an origin at x = 0 and a width of 1280, RIGHT covers 640 to 1280, drawn from 642 to
    // 1278 after the inset; LEFT covers 0 to 640 and WHOLE the full width.
    const float left = part == Part::RIGHT ? x0 + w / 2 : x0;
    const float right = part == Part::LEFT ? x0 + w / 2 : x0 + w;
    lines_->drawDashedRect(engine::Vec2(left + INSET, y0 + INSET),
                           engine::Vec2(right - INSET, y0 + h - INSET));
}

engine::Node* TutorialHints::addIllustration(const char* picture, const engine::Vec2& at) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(picture);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setPosition(at);
    sprite->setOpacity(ILLUSTRATION_OPACITY);
    parent_->addChild(sprite);
    // Each node put on the parent is also listed here, because clear and end find the parts of a
    // hint only through this list.
    nodes_.push_back(sprite);
    return sprite;
}

void TutorialHints::addText(const char* text, const engine::Vec2& at) {
    auto* label = engine::Label::createWithTTF(text, ttf_font_name, TEXT_SIZE, engine::Size(),
                                               engine::TextHAlignment::CENTER);
    if (label == nullptr) {
        return;
    }
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(1, -1), 1);
    label->setPosition(at);
    parent_->addChild(label);
    nodes_.push_back(label);
}

void TutorialHints::addHand(Hand hand) {
    if (hand == Hand::NONE) {
        return;
    }
    auto* sprite = engine::Sprite::createWithSpriteFrameName("hand.png");
    if (sprite == nullptr) {
        return;
    }
    // Half the height is added so that a hand placed by its centre has its lower edge 50 above the
    // bottom.
    const float baseY = origin_.y + 50 + sprite->getContentSize().height / 2;
    const engine::Vec2 base(origin_.x + visible_.width / 2, baseY);
    sprite->setPosition(base);
    parent_->addChild(sprite);
    nodes_.push_back(sprite);
    switch (hand) {
    case Hand::PULSE:
    case Hand::PULSE_MIRRORED: {
        const bool mirrored = hand == Hand::PULSE_MIRRORED;
        if (mirrored) {
            // Mirrored before the first pulse, which would otherwise shrink the hand through zero
            // width on its way from 1 to -1.
            sprite->setScaleX(-1.0f);
        }
        sprite->runAction(engine::Repeat::create(pulseOnce(mirrored), 5));
        break;
    }
    case Hand::SWIPE_RIGHT: {
        const engine::Vec2 from(origin_.x + visible_.width / 4, baseY);
        const engine::Vec2 to(origin_.x + 3 * visible_.width / 4, baseY);
        sprite->setPosition(from);
        // Each of the five rounds first puts the hand back, since the move leaves it at the far
        // end. Move and pulse both take 0.1 s and run side by side.
        sprite->runAction(engine::Repeat::create(
            engine::Sequence::create(
                engine::CallFunc::create([sprite, from] { sprite->setPosition(from); }),
                engine::Spawn::create(engine::MoveTo::create(0.1f, to), pulseOnce(false))),
            5));
        break;
    }
    case Hand::SWIPE_UP: {
        // The centre has the same x as base, so the hand goes straight up.
        const engine::Vec2 to = centre();
        sprite->runAction(engine::Repeat::create(
            engine::Sequence::create(
                engine::CallFunc::create([sprite, base] { sprite->setPosition(base); }),
                engine::Spawn::create(engine::MoveTo::create(0.1f, to), pulseOnce(false))),
            5));
        break;
    }
    // Already handled by the return at the top; the case only completes the switch.
    case Hand::NONE:
        break;
    }
}

void TutorialHints::show(int step) {
    clear();
    step_ = step;
    const float x0 = origin_.x;
    const float y0 = origin_.y;
    const float w = visible_.width;
    const float h = visible_.height;
    // The text of an illustrated hint stands 60 points above the picture's top.
    const auto illustrated = [&](const char* picture, const engine::Vec2& at, const char* text) {
        engine::Node* sprite = addIllustration(picture, at);
        // Without the picture the text is placed 60 above the point where the picture would have
        // stood.
        const float top = sprite != nullptr ? sprite->getBoundingBox().getMaxY() : at.y;
        addText(text, engine::Vec2(at.x, top + TEXT_ABOVE));
    };
    // Which flags a step sets: the taught gesture through (0, 1, 2, 8) or held back (3 to 6).
    enum class Flags { NONE, TAUGHT, HELD, HELD_BLOCKED };
    Flags flags = Flags::NONE;
    float seconds = HINT_SECONDS;
    bool slow = true;
    switch (step) {
    case 0:
        flags = Flags::TAUGHT;
        frame(Part::RIGHT);
        illustrated("tavelorn_jump.png", engine::Vec2(x0 + 3 * w / 4, y0 + h / 2),
                    "tap right side \n to jump");
        addHand(Hand::PULSE_MIRRORED);
        break;
    case 1:
        flags = Flags::TAUGHT;
        frame(Part::LEFT);
        illustrated("tavelorn_slide.png", engine::Vec2(x0 + w / 4, y0 + h / 2),
                    "tap left side \n to slide");
        addHand(Hand::PULSE);
        break;
    case 2:
        flags = Flags::TAUGHT;
        frame(Part::RIGHT);
        illustrated("tavelorn_spikes.png", engine::Vec2(x0 + 3 * w / 4, y0 + h / 2),
                    "watch out for spikes");
        addHand(Hand::PULSE_MIRRORED);
        break;
    case 3:
        flags = Flags::HELD;
        frame(Part::WHOLE);
        addText("tap anywhere\nto quickly recover from crash", centre());
        addHand(Hand::PULSE);
        break;
    case 4:
        // This step schedules no unblocking of its own, unlike the others that set flags.
        flags = Flags::HELD_BLOCKED;
        addText("Collect adrenaline to refill the bar", centre());
        // The callback may be empty, and calling an empty std::function throws.
        if (showBar_) {
            showBar_();
        }
        break;
    case 5:
        flags = Flags::HELD;
        frame(Part::WHOLE);
        addText("Swipe right to sprint", centre());
        addHand(Hand::SWIPE_RIGHT);
        break;
    case 6:
        flags = Flags::HELD;
        frame(Part::WHOLE);
        // The text stands 150 above the centre because the hand's swipe ends at the centre.
        addText("Swipe up to double jump", engine::Vec2(x0 + w / 2, y0 + h / 2 + 150));
        addHand(Hand::SWIPE_UP);
        break;
    case 8:
        flags = Flags::TAUGHT;
        frame(Part::WHOLE);
        illustrated("tavelorn_roll.png", centre(), "tap & hold \n anywhere while in air to rotate");
        addHand(Hand::PULSE);
        break;
    case 10:
    case 11:
        // Both steps leave flags at NONE, so showing them does not touch the input; end still sets
        // its flags and posts the end of slow motion afterwards.
        frame(Part::WHOLE);
        addText(step == 10 ? "tap anywhere to accelerate" : "press & hold to climb", centre());
        seconds = RIDE_ON_HINT_SECONDS;
        slow = false;
        break;
    default:
        return;
    }
    if (flags != Flags::NONE) {
        input_.setHintShown(true);
        // Only TAUGHT enables the input; both held variants disable it.
        input_.setInputEnabled(flags == Flags::TAUGHT);
        input_.setTouchBlocked(true);
        if (flags != Flags::HELD_BLOCKED) {
            // The touch that brought the hint up must not dismiss it at once.
            parent_->scheduleOnce([this](float) { input_.setTouchBlocked(false); }, UNBLOCK_SECONDS,
                                  UNBLOCK_KEY);
        }
    }
    if (slow) {
        // Half a second of slowed time at a scale of 0.1 lasts 0.5 / 0.1 = 5 s, the same as
        // SLOW_SECONDS.
        events::postGameEvent(events::SlowMotionEvent(true, SLOW_SECONDS, SLOW_SCALE));
    }
    // The callback captures this, so the object must outlive the timer or have it unscheduled
    // first.
    parent_->scheduleOnce([this](float) { end(); }, seconds, END_KEY);
}

void TutorialHints::end() {
    parent_->unschedule(END_KEY);
    // Both conditions are needed: a step whose nodes could not be created has an empty list but
    // still has flags and speed to give back. A second call after the end finds both true and does
    // nothing.
    if (nodes_.empty() && step_ < 0) {
        return;
    }
    // Step 3 disabled the input and leaves it so; the end of any other hint enables it.
    if (step_ != 3) {
        input_.setInputEnabled(true);
    }
    input_.setHintShown(false);
    if (lines_ != nullptr) {
        lines_->clear();
    }
    // The nodes leave the list at once but stay on the screen for the 0.3 s fade and then remove
    // themselves, so a hint shown meanwhile does not cut them off. Stopping their actions first
    // ends the hand's pulsing.
    for (engine::Node* node : nodes_) {
        node->stopAllActions();
        node->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    }
    nodes_.clear();
    step_ = -1;
    events::postGameEvent(events::SlowMotionEvent(false, 0.0f, SLOW_SCALE));
}

} // namespace tavelorn
