/*
 * Puts up the list of active missions over a pale band and later fades it all away. show() reads
 * the missions from the game's mission center and builds one group of text and star for each;
 * hide() hands every node a fade that ends in its removal. panel_ tells whether the list is up:
 * show() does nothing while it is set, and hide() nothing while it is null. The nodes belong to
 * the parent's tree; this class keeps plain pointers to them.
 */
#include "ui/hud/MissionsPanel.h"

#include "app/shared/Constants.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/actions/FadeOut.h"
#include "engine/base/actions/RemoveSelf.h"
#include "engine/base/actions/Sequence.h"
#include "engine/render/shapes/LayerColor.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "progression/Mission.h"
#include "progression/MissionCenter.h"
#include "rules/Game.h"

namespace tavelorn {
namespace {

constexpr uint8_t PANEL_ALPHA = 155;
constexpr float PANEL_HEIGHT = 200.0f;
constexpr float FADE_SECONDS = 0.5f;

} // namespace

MissionsPanel::MissionsPanel(engine::Node* parent, const engine::Vec2& origin,
                             const engine::Size& visible)
    : parent_(parent), origin_(origin), visible_(visible) {}

void MissionsPanel::show() {
    if (panel_ != nullptr) {
        return;
    }
    panel_ = engine::LayerColor::create(engine::Color4B(255, 255, 255, PANEL_ALPHA), visible_.width,
                                        PANEL_HEIGHT);
    if (panel_ == nullptr) {
        return;
    }
    panel_->setPosition(origin_);
    parent_->addChild(panel_);

    const auto& missions = Game::instance().getMissionCenter()->getMissions();
    for (size_t i = 0; i < missions.size(); ++i) {
        auto* text = engine::Label::createWithBMFont(bm_font_name_yellow, missions[i]->description);
        if (text == nullptr) {
            // A mission without a label leaves its row empty, because the heights below go by
            // index.
            continue;
        }
        auto* group = engine::Node::create();
        // Lets the group's fade reach the text and the star, which have no fades of their own.
        group->setCascadeOpacityEnabled(true);
        // Rows go down in steps of 50: the first three sit 150, 100 and 50 above the origin,
        // within the band's height of 200. The groups are children of the parent, not of the band,
        // so the origin is added here.
        group->setPosition(
            engine::Vec2(origin_.x + visible_.width / 2, origin_.y + 150 - 50 * float(i)));
        text->setScale(0.7f);
        group->addChild(text);
        if (auto* star = engine::Sprite::createWithSpriteFrameName("star_full.png")) {
            star->setScale(0.5f);
            // Read after the scale is set, since the bounding box includes it; the star then sits
            // 20 left of the text as drawn.
            const float left = text->getBoundingBox().getMinX();
            star->setPosition(engine::Vec2(left - 20, 2));
            group->addChild(star);
        }
        group->setOpacity(0);
        // The delays grow by half a second per row: 0.5, 1.0, 1.5, so each fade begins as the one
        // before it ends.
        group->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f + 0.5f * float(i)),
                                                  engine::FadeIn::create(FADE_SECONDS)));
        parent_->addChild(group);
        groups_.push_back(group);
    }
}

void MissionsPanel::hide() {
    if (panel_ == nullptr) {
        return;
    }
    // The band joins the groups so that one loop fades and removes everything.
    groups_.push_back(panel_);
    for (engine::Node* node : groups_) {
        // Cancels fade-ins still waiting or running, which would otherwise work against the
        // fade-out. A row that has not appeared yet then stays hidden.
        node->stopAllActions();
        node->runAction(engine::Sequence::create(engine::DelayTime::create(HIDE_DELAY),
                                                 engine::FadeOut::create(0.2f),
                                                 engine::RemoveSelf::create()));
    }
    // Forgotten at once, although the nodes stay for another 3.2 seconds: they remove themselves,
    // and keeping the pointers would leave them dangling. A show() in the meantime builds a fresh
    // set.
    groups_.clear();
    panel_ = nullptr;
}

} // namespace tavelorn
