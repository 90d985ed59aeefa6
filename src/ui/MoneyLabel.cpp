/*
 * Puts a thunder icon 50 in from the top-left corner of the visible area and the money as text to
 * its right, returning the label so that the caller can change the number later.
 */
#include "ui/MoneyLabel.h"

#include <string>

#include "app/shared/Constants.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"

namespace tavelorn {

engine::Label* MoneyLabel::add(engine::Node* scene, const engine::Vec2& origin,
                               const engine::Size& visible, int money) {
    const engine::Vec2 iconPosition(origin.x + 50, origin.y + visible.height - 50);
    // Stays 0 without a picture; the text then starts 10 right of where the icon's centre would
    // be.
    float iconHalfWidth = 0.0f;
    if (auto* icon = engine::Sprite::createWithSpriteFrameName("thunders.png")) {
        icon->setPosition(iconPosition);
        icon->setScale(0.9f);
        // Unscaled width: for a picture 80 wide the text starts at 50 + 40 + 10 = 100.
        iconHalfWidth = icon->getContentSize().width / 2;
        scene->addChild(icon);
    }
    auto* label = engine::Label::createWithBMFont(bm_font_name_yellow, std::to_string(money));
    if (label == nullptr) {
        return nullptr;
    }
    label->setScale(0.9f);
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setPosition(engine::Vec2(iconPosition.x + iconHalfWidth + 10, iconPosition.y));
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(1, -1), 1);
    scene->addChild(label);
    return label;
}

} // namespace tavelorn
