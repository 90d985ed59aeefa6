/*
 * Lists missions in a column, counts up what the completed ones pay and credits them to the run's
 * statistics. init() builds one holder per mission, fills entries_ and starts the reward count;
 * show() comes after it and slides the holders in, each ending in a call to arrive(). Both
 * arrive() and hideAndRemove() credit through count(), whose flag in the entry stops a mission
 * from being credited twice.
 */
#include "ui/MissionSummaryLayer.h"

#include <string>

#include "app/shared/Colors.h"
#include "app/shared/Constants.h"
#include "engine/base/actions/CallFunc.h"
#include "engine/base/actions/EaseExponentialOut.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/actions/FadeOut.h"
#include "engine/base/actions/MoveTo.h"
#include "engine/base/actions/RemoveSelf.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/render/pipeline/Color4F.h"
#include "engine/render/shapes/DrawNode.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "progression/Mission.h"
#include "progression/MissionCenter.h"
#include "rules/Game.h"
#include "ui/CountUp.h"
#include "ui/StrikeThroughLabel.h"

namespace tavelorn {

MissionSummaryLayer* MissionSummaryLayer::create() {
    return engine::createObjectWith(new MissionSummaryLayer(),
                                    [](auto& layer) { return layer.init(); });
}

bool MissionSummaryLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size size = getContentSize();
    const auto& center = Game::instance().getMissionCenter();
    for (const auto& mission : center->getMissions()) {
        engine::Node* holder = createMissionLabel(mission);
        if (holder == nullptr) {
            continue;
        }
        // The size is read before the new entry goes in, so the starting heights are 0, 50, 100
        // and so on, and a skipped mission leaves no gap. show() moves the holders on from here.
        holder->setPosition(
            engine::Vec2(size.width / 2, 50.0f * static_cast<float>(entries_.size())));
        addChild(holder);
        // The entry shares ownership of the mission, so the mission stays alive for arrive() and
        // count() for as long as the layer holds it.
        entries_.push_back({holder, mission, false});
        if (mission->completed) {
            rewardSum_ += mission->reward;
        }
    }

    auto* line = engine::DrawNode::create();
    // Drawn around its own origin and then placed in the middle: in a layer 1000 wide it runs from
    // 250 to 750.
    line->drawLine(engine::Vec2(-size.width / 4, 0.0f), engine::Vec2(size.width / 4, 0.0f),
                   engine::Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    line->setPosition(engine::Vec2(size.width / 2, size.height / 2 - 10));
    addChild(line);

    rewardLabel_ = engine::Label::createWithTTF("+ 0", ttf_font_name, 45.0f, engine::Size(),
                                                engine::TextHAlignment::RIGHT);
    // A missing font costs just the reward display; the mission labels are already in place, so
    // the layer still counts as built.
    if (rewardLabel_ == nullptr) {
        return true;
    }
    const auto& brown = dark_brown_color_4b;
    rewardLabel_->setTextColor(engine::Color4B(brown.r, brown.g, brown.b, brown.a));
    // Anchored at its right edge, so the text grows to the left as the count gains digits and does
    // not run into the icon.
    rewardLabel_->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    rewardLabel_->setPosition(engine::Vec2(size.width / 2, size.height / 2 - 50));
    rewardLabel_->setOpacity(0);
    addChild(rewardLabel_);

    auto* icon = engine::Sprite::createWithSpriteFrameName("thunders.png");
    if (icon != nullptr) {
        icon->setPosition(engine::Vec2(rewardLabel_->getPositionX() +
                                           rewardLabel_->getContentSize().width / 2 + 20,
                                       rewardLabel_->getPositionY()));
        icon->setScale(0.9f);
        icon->setOpacity(0);
        addChild(icon);
    }
    // Label and icon both start at opacity 0. With nothing to pay neither fades in, and the "+ 0"
    // stays unseen.
    if (rewardSum_ != 0) {
        rewardLabel_->runAction(engine::FadeIn::create(0.5f));
        CountUp::run(rewardLabel_, 1.5f, 0, rewardSum_,
                     [](int value) { return "+ " + std::to_string(value); });
        if (icon != nullptr) {
            icon->runAction(engine::FadeIn::create(0.5f));
        }
    }
    return true;
}

engine::Node*
MissionSummaryLayer::createMissionLabel(const std::shared_ptr<missions::Mission>& mission) {
    if (!mission) {
        return nullptr;
    }
    auto* label = StrikeThroughLabel::createWithTTFFont(ttf_font_name, mission->description);
    if (label == nullptr) {
        return nullptr;
    }
    label->setName("mission");
    // The fades run on the holder, so holder and label must both pass their opacity down for the
    // text to fade with them.
    label->setCascadeOpacityEnabled(true);
    engine::Node* holder = engine::Node::create();
    holder->setCascadeOpacityEnabled(true);
    holder->addChild(label);
    return holder;
}

void MissionSummaryLayer::show() {
    const engine::Size size = getContentSize();
    for (size_t i = 0; i < entries_.size(); ++i) {
        engine::Node* holder = entries_[i].holder;
        // All the slides start together and differ in length: label 0 takes 0.5 s to 170 above the
        // middle, label 1 takes 1 s to 100 above, label 2 takes 1.5 s to 30 above. That is what
        // makes them arrive in turn.
        const auto step = static_cast<float>(i);
        holder->setOpacity(0);
        holder->runAction(engine::Sequence::create(
            engine::EaseExponentialOut::create(engine::MoveTo::create(
                0.5f + 0.5f * step,
                engine::Vec2(size.width / 2, size.height / 2 + 170 - 70 * step))),
            engine::CallFunc::create([this, i] { arrive(i); })));
        // Run beside the slide instead of inside its sequence, so the label is fully visible after
        // 0.3 s however long its slide lasts.
        holder->runAction(engine::FadeIn::create(0.3f));
    }
}

void MissionSummaryLayer::arrive(size_t index) {
    Entry& entry = entries_[index];
    if (!entry.mission->completed) {
        return;
    }
    count(entry);
    // Found by the name given in createMissionLabel(); with a different name there the mission
    // would still be counted but not struck through.
    if (auto* label = dynamic_cast<StrikeThroughLabel*>(entry.holder->getChildByName("mission"))) {
        label->enableStrikethrough(true);
    }
}

void MissionSummaryLayer::count(Entry& entry) {
    if (entry.counted || !entry.mission->completed) {
        return;
    }
    // Set together with the credit, so a later call for the same entry returns early.
    entry.counted = true;
    Game::instance().getGamePlayStats()->setQuestCompleted(1);
}

void MissionSummaryLayer::hideAndRemove() {
    // The last reference may be the parent's: alive until the end of this call.
    const engine::RefPtr<MissionSummaryLayer> keep(this);
    // The labels' arrival is what counts a quest; a tap before they arrive must not lose it.
    for (Entry& entry : entries_) {
        count(entry);
        // Drops a slide that is still under way along with its pending arrive() call, and ends the
        // fade-in so that it cannot work against the fade-out.
        entry.holder->stopAllActions();
        entry.holder->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
    }
    removeFromParent();
}

std::vector<engine::Node*> MissionSummaryLayer::getMissionNodes() const {
    std::vector<engine::Node*> nodes;
    nodes.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        nodes.push_back(entry.holder);
    }
    return nodes;
}

} // namespace tavelorn
