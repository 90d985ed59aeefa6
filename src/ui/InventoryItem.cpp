/*
 * Builds an inventory tile from a box, a half-size picture and a row of five stars showing the
 * level, all placed relative to the box's size. setEquipped() later changes just the box, so the
 * picture and stars stay as init() made them.
 */
#include "ui/InventoryItem.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrameCache.h"

namespace tavelorn {
namespace {

constexpr int STARS = 5;

} // namespace

InventoryItem* InventoryItem::createItem(const std::string& imageName, int level) {
    return engine::createObjectWith(
        new InventoryItem(), [&](InventoryItem& tile) { return tile.init(imageName, level); });
}

bool InventoryItem::init(const std::string& imageName, int level) {
    if (!Layout::init()) {
        return false;
    }
    box = engine::Sprite::createWithSpriteFrameName("item_box_empty.png");
    // The box is the one required sprite: it gives the tile its size, and setEquipped() uses it
    // unchecked.
    if (box == nullptr) {
        return false;
    }
    box->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    addChild(box);
    const engine::Size size = box->getContentSize();
    setContentSize(size);
    setCascadeOpacityEnabled(true);

    picture = engine::Sprite::createWithSpriteFrameName(imageName);
    if (picture != nullptr) {
        picture->setScale(0.5f);
        picture->setPosition(engine::Vec2(size.width / 2, size.height / 2 + 10));
        addChild(picture);
    }
    for (int i = 0; i < STARS; ++i) {
        // Level 3 gives full stars for i = 0, 1, 2 and empty ones for 3 and 4. A level of 0 or
        // less leaves all five empty, and one above 5 adds none.
        auto* star = engine::Sprite::createWithSpriteFrameName(i < level ? "star_full.png"
                                                                         : "star_empty.png");
        if (star == nullptr) {
            continue;
        }
        star->setScale(0.45f);
        star->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        // Each place comes from i, so a missing star leaves a gap and does not shift the rest.
        // With a content width of 40, the stars start at 15, 55, 95, 135 and 175.
        star->setPosition(
            engine::Vec2(15 + static_cast<float>(i) * star->getContentSize().width, 5));
        addChild(star);
    }
    setEquipped(false);
    return true;
}

// If the frame is not in the cache the box keeps its present image, and the tint alone marks the
// change.
void InventoryItem::setEquipped(bool worn) {
    equipped = worn;
    if (auto* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
            worn ? "item_box_full.png" : "item_box_empty.png")) {
        box->setSpriteFrame(frame);
    }
    box->setColor(worn ? engine::Color3B(255, 255, 255) : engine::Color3B(200, 200, 200));
}

} // namespace tavelorn
