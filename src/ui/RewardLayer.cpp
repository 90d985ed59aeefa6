/*
 * Runs a treasure chest in two steps: showReward() opens it and draws the contents,
 * collectReward() closes it and pays out coins. init() has by then settled whether the chest holds
 * an item, and item_ steers both steps, so it must not change between them. showReward() has to
 * come first, because it fills the reward and the two nodes that collectReward() shrinks away.
 * Missing pictures or a missing model shorten the show but do not stop the payout.
 */
#include "ui/RewardLayer.h"

#include <string>
#include <utility>

#include "app/shared/Colors.h"
#include "app/shared/Constants.h"
#include "audio/AudioSystem.h"
#include "engine/base/actions/CallFunc.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/actions/EaseBackInOut.h"
#include "engine/base/actions/EaseBackOut.h"
#include "engine/base/actions/EaseSineInOut.h"
#include "engine/base/actions/EaseSineOut.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/actions/MoveBy.h"
#include "engine/base/actions/RepeatForever.h"
#include "engine/base/actions/RotateBy.h"
#include "engine/base/actions/RotateTo.h"
#include "engine/base/actions/ScaleTo.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/model3d/Animate3D.h"
#include "engine/render/model3d/Animation3D.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "progression/ChestDraws.h"
#include "progression/Item.h"
#include "progression/ItemGenerator.h"
#include "progression/Player.h"
#include "rules/Game.h"
#include "ui/CountUp.h"

namespace tavelorn {
namespace {

// Names both the model and its animation, which are loaded from the same file.
const std::string chest_model = "chest.c3b";

engine::Color4B brown() {
    const auto& c = dark_brown_color_4b;
    return engine::Color4B(c.r, c.g, c.b, c.a);
}

std::shared_ptr<Player> player() {
    return Game::instance().getPlayer();
}

int playerMoney() {
    const std::shared_ptr<Player> profile = player();
    // Without a player the money reads as 0, so the counter simply shows 0.
    return profile ? profile->getMoney() : 0;
}

// A named function, so that collectReward() can hand it to CountUp::run as the formatter.
std::string whole(int value) {
    return std::to_string(value);
}

/// Up 40 and back down, for ever, as the reward and its rays float.
engine::RepeatForever* bob() {
    // The two moves cancel out, so repeating them does not make the node drift. Each call builds a
    // new action, because the rays and the reward need one each.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveBy::create(0.6f, engine::Vec2(0.0f, 40.0f))),
        engine::EaseSineInOut::create(engine::MoveBy::create(0.6f, engine::Vec2(0.0f, -40.0f)))));
}

} // namespace

RewardLayer* RewardLayer::create() {
    return engine::createObjectWith(new RewardLayer(), [](auto& layer) { return layer.init(); });
}

bool RewardLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    showChest();
    showThunders();
    // Drawn once here, so isItem() has its answer before the chest is opened. Which item or how
    // many coins is left to showReward().
    item_ = ChestDraws::drawIsItem();
    return true;
}

void RewardLayer::showChest() {
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    sun_ = engine::Sprite::createWithSpriteFrameName("sun.png");
    if (sun_ != nullptr) {
        sun_->setPosition(centre);
        sun_->setScale(2.0f);
        // 20 degrees in 2 s, a full turn in 36 s. The pulse below ends at the scale of 2.0 it
        // started from, so its loop has no jump.
        sun_->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 20.0f)));
        sun_->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseSineOut::create(engine::ScaleTo::create(1.0f, 2.4f)),
            engine::EaseSineInOut::create(engine::ScaleTo::create(1.0f, 2.0f)))));
        addChild(sun_);
    }
    chest_ = engine::Sprite3D::create(chest_model);
    // chest_ stays null here; animateChest() then returns 0 and showReward() skips the chest's
    // moves, while the reward itself goes on as usual.
    if (chest_ == nullptr) {
        engine::log("ERROR RewardLayer: no chest model %s, the chest is not shown",
                    chest_model.c_str());
        return;
    }
    chest_->setPosition3D(engine::Vec3(centre.x, centre.y, 0.0f));
    chest_->setScale(160.0f);
    chest_->setRotation3D(engine::Vec3(0.0f, -40.0f, 0.0f));
    chest_->setForce2DQueue(true);
    // Idle shake to invite a tap: 2 s of rest, then five turns of 0.1 s, the last one back to 0,
    // so a round takes 2.5 s.
    chest_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(2.0f), engine::RotateTo::create(0.1f, -5.0f),
        engine::RotateTo::create(0.1f, 5.0f), engine::RotateTo::create(0.1f, -5.0f),
        engine::RotateTo::create(0.1f, 5.0f), engine::RotateTo::create(0.1f, 0.0f))));
    addChild(chest_);
}

void RewardLayer::showThunders() {
    const engine::Size size = getContentSize();
    auto* icon = engine::Sprite::createWithSpriteFrameName("thunders.png");
    // Leaving here also leaves moneyLabel_ null, and collectReward() then waits a fixed second
    // instead of counting.
    if (icon == nullptr) {
        return;
    }
    icon->setPosition(engine::Vec2(50.0f, size.height - 50.0f));
    icon->setScale(0.9f);
    icon->setOpacity(0);
    icon->runAction(engine::FadeIn::create(0.7f));
    addChild(icon);

    moneyLabel_ = engine::Label::createWithBMFont(bm_font_name_yellow, whole(playerMoney()));
    if (moneyLabel_ == nullptr) {
        return;
    }
    moneyLabel_->setScale(0.9f);
    moneyLabel_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // The bounding box includes the scale: a picture 80 wide is drawn 72 wide, and the text starts
    // at 50 + 36 + 10 = 96.
    moneyLabel_->setPosition(
        engine::Vec2(icon->getPositionX() + icon->getBoundingBox().size.width / 2 + 10.0f,
                     icon->getPositionY()));
    moneyLabel_->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(1.0f, -1.0f));
    moneyLabel_->setOpacity(0);
    moneyLabel_->runAction(engine::FadeIn::create(0.7f));
    addChild(moneyLabel_);
}

float RewardLayer::animateChest(float speed) {
    if (chest_ == nullptr) {
        // Zero seconds lets collectReward() go straight on to its callback when there is no chest
        // to wait for.
        return 0.0f;
    }
    auto* animate = engine::Animate3D::create(engine::Animation3D::create(chest_model));
    if (animate == nullptr) {
        return 0.0f;
    }
    animate->setSpeed(speed);
    chest_->runAction(animate);
    return animate->getDuration();
}

void RewardLayer::showReward() {
    AudioSystem::instance()->playTreasureOpenSound();
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);

    if (sun_ != nullptr) {
        // The endless pulse sets the scale too and would fight the shrinking, so it has to stop
        // first.
        sun_->stopAllActions();
        sun_->runAction(engine::ScaleTo::create(2.0f, 0.0f));
    }
    if (chest_ != nullptr) {
        // Ends the idle shake. It must come before animateChest(), or it would stop the opening as
        // well.
        chest_->stopAllActions();
        animateChest(1.0f);
        chest_->runAction(engine::EaseBackOut::create(
            engine::RotateTo::create(0.3f, engine::Vec3(20.0f, 0.0f, 0.0f))));
        chest_->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.0f), engine::EaseBackOut::create(engine::MoveBy::create(
                                                 0.6f, engine::Vec2(0.0f, -200.0f)))));
    }

    if (item_) {
        // Generated even without a player, for level 0; it is then shown but not stored anywhere
        // else.
        rewardItem_ = randomItem();
        if (const std::shared_ptr<Player> profile = player()) {
            // Owned at once: leaving before the second tap must not lose it.
            profile->addOwnedItem(rewardItem_);
        }
        auto* picture = engine::Sprite::createWithSpriteFrameName(rewardItem_->getImageName());
        if (picture != nullptr) {
            picture->setScale(0.8f);
        }
        reward_ = picture;
    } else {
        // Drawn now but paid in collectReward(), where the counter runs from the old amount to the
        // new one.
        rewardCoins_ = randomCoins();
        // Appended rather than "+" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
        std::string text("+");
        text += whole(rewardCoins_);
        engine::Label* amount = engine::Label::createWithTTF(text, ttf_font_name, 120.0f);
        if (amount != nullptr) {
            amount->setTextColor(brown());
        }
        reward_ = amount;
    }
    if (reward_ == nullptr) {
        // Without its picture the reward still counts: an empty node keeps the timing.
        reward_ = engine::Node::create();
    }
    reward_->setPosition(centre);
    // Waits half a second for the lid, then lifts the reward 50 above the centre, the same height
    // the rays are moved to.
    reward_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::EaseBackInOut::create(engine::MoveBy::create(0.6f, engine::Vec2(0.0f, 50.0f)))));
    addChild(reward_, 2);

    sunray_ = engine::Sprite::createWithSpriteFrameName("sunray.png");
    // The rays' sequence ends in startBobbing(), which turns touches back on. An empty sprite
    // keeps that sequence running; without any node the second tap would not be accepted.
    if (sunray_ == nullptr) {
        sunray_ = engine::Sprite::create();
    }
    sunray_->setPosition(centre);
    sunray_->setScale(0.0f);
    // The rays rise unseen at scale 0 for 0.5 s, then grow for another 0.5 s, so startBobbing()
    // runs about a second after the chest was opened.
    sunray_->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.5f, engine::Vec2(0.0f, 50.0f)),
        engine::ScaleTo::create(0.5f, 1.3f), engine::CallFunc::create([this] { startBobbing(); })));
    addChild(sunray_, 1);
}

// Called from the rays' own sequence, at which point showReward() has set both nodes, so neither
// is checked for null.
void RewardLayer::startBobbing() {
    sunray_->runAction(bob());
    // A quarter turn in 1.2 s, the length of one bob.
    sunray_->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.2f, 90.0f)));
    reward_->runAction(bob());
    touchEnabled_ = true;
}

void RewardLayer::collectReward(std::function<void()> onDone) {
    // The cast gives both list elements the same type; with a Sprite* beside a Node* the loop
    // would not compile.
    for (engine::Node* shown : {static_cast<engine::Node*>(sunray_), reward_}) {
        if (shown != nullptr) {
            shown->stopAllActions();
            shown->runAction(engine::ScaleTo::create(0.3f, 0.0f));
        }
    }
    // Negative plays the opening backwards and 2 doubles the pace, so closing takes half as long
    // as opening.
    const float closing = animateChest(-2.0f);
    if (item_) {
        // The item was handed over in showReward(), so all that is left is to wait for the lid.
        runAction(engine::Sequence::create(engine::DelayTime::create(closing),
                                           engine::CallFunc::create(std::move(onDone))));
        return;
    }
    // Read before paying, because the counter needs both ends: with 200 in hand and 150 in the
    // chest it runs from 200 to 350.
    const int before = playerMoney();
    if (const std::shared_ptr<Player> profile = player()) {
        profile->addMoney(rewardCoins_);
    }
    const int after = playerMoney();
    if (moneyLabel_ == nullptr) {
        // The same second the counter would take, so the caller's next step comes at the same time
        // with or without the label. onDone is moved into exactly one of the three endings.
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                           engine::CallFunc::create(std::move(onDone))));
        return;
    }
    CountUp::run(moneyLabel_, 1.0f, before, after, whole, nullptr, std::move(onDone));
}

int RewardLayer::randomCoins() {
    return ChestDraws::drawCoins();
}

std::shared_ptr<items::Item> RewardLayer::randomItem() {
    const std::shared_ptr<Player> profile = player();
    return items::ItemGenerator::generateItem(profile ? profile->calculatePlayerLevel() : 0.0f);
}

} // namespace tavelorn
