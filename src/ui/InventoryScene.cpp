/*
 * Shows what the player owns in one of two states, told apart by selectedItem: empty means the
 * scrolling grid of tiles, set means the details of one item in the same area. init builds the
 * fixed widgets once, in an order that matters because later steps measure nodes made by earlier
 * ones. A tapped tile leads to showItem; closing, equipping and selling go back through hideItem.
 * The detail buttons stay in the tree while the grid shows, merely transparent, so their handlers
 * test selectedItem before acting. Changes to the player or an item do not reach the screen by
 * themselves: the methods that make them also refresh tiles, hero and money.
 */
#include "ui/InventoryScene.h"

#include <array>
#include <string>

#include "app/shared/Colors.h"
#include "app/shared/Constants.h"
#include "audio/AudioSystem.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/actions/FadeOut.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/events/Touch.h"
#include "engine/base/log/Log.h"
#include "engine/base/math/Mat4.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "platform/Analytics.h"
#include "platform/Platform.h"
#include "progression/Player.h"
#include "rules/Game.h"
#include "ui/InventoryItem.h"
#include "ui/MenuOutfit.h"
#include "ui/MoneyLabel.h"
#include "ui/SceneChrome.h"
#include "ui/UiUtils.h"
#include "ui/dialogs/PurchaseDialog.h"

namespace tavelorn {
namespace {

using engine::ui::Button;
using TouchType = engine::ui::Widget::TouchEventType;

// Seconds for both fade directions, so one view comes in as fast as the other goes out.
constexpr float FADE = 0.3f;
// Height of the scroll view and of its inner container alike, which leaves movement along x as the
// one way to scroll. Both tile rows have to fit in it.
constexpr float LIST_HEIGHT = 240.0f;
constexpr float TILE_SCALE = 0.85f;
// Longest name, counted in chars of the std::string, that keeps the large title font: 25 gives
// size 50, 26 gives size 40. A letter stored in several bytes counts several times.
constexpr size_t LONG_NAME = 25;
const char* const idle = "menu_idle";
const char* const item_switch = "menu_itemSwitch";
const char* const share_file = "item.png";

// The shared colour constant is copied channel by channel into the engine's own colour type, which
// the text widgets take.
engine::Color4B brown4() {
    const auto& brown = dark_brown_color_4b;
    return engine::Color4B(brown.r, brown.g, brown.b, brown.a);
}

// Fetched from the game anew at each call, so the scene holds no player of its own. The pointer
// can be empty, which is why callers test it first.
const std::shared_ptr<Player>& player() {
    return Game::instance().getPlayer();
}

// This helper and the three after it accept null, because a widget whose creation failed leaves
// its field null. Callers can therefore pass whole lists of fields without checking each one.
void fadeIn(engine::Node* node) {
    if (node != nullptr) {
        node->runAction(engine::FadeIn::create(FADE));
    }
}

void fadeOut(engine::Node* node) {
    if (node != nullptr) {
        node->runAction(engine::FadeOut::create(FADE));
    }
}

// Takes effect at once but does not end a running fade, which would go on writing its own opacity.
// Call stopActions first when a fade may be in progress, as hideItem does.
void makeTransparent(engine::Node* node) {
    if (node != nullptr) {
        node->setOpacity(0);
    }
}

void stopActions(engine::Node* node) {
    if (node != nullptr) {
        node->stopAllActions();
    }
}

// Taken out of the tree now, deleted at the end of the frame: a dialog's own button may be
// running the listener that closes it.
void removeLater(engine::Node* node) {
    // The retain adds a reference that outlasts the one the parent gives up on removal, and
    // autorelease hands that extra one to the pool. Without the retain, removal could delete the
    // node on the spot.
    if (node != nullptr) {
        node->retain();
        node->removeFromParent();
        node->autorelease();
    }
}

} // namespace

// A scene is returned even if the layer could not be made; it then has no inventory in it.
engine::Scene* InventoryScene::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* layer = InventoryScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

InventoryScene* InventoryScene::create() {
    return engine::createObject<InventoryScene>();
}

// The box is the one widget the scene cannot do without: initButtons measures it, and the item
// view falls back on it when the caption rule is missing. Any other missing widget is left out and
// the rest is still built.
bool InventoryScene::init() {
    if (!AbstractScene::init()) {
        return false;
    }
    Analytics::trackScene("Inventory Scene");
    SceneChrome::addTitle(this, "inventory", visibleOrigin, visibleSize);
    moneyLabel =
        MoneyLabel::add(this, visibleOrigin, visibleSize, player() ? player()->getMoney() : 0);
    box = engine::Sprite::createWithSpriteFrameName("item_background.png");
    if (box == nullptr) {
        return false;
    }
    // Position and scale are settled before initButtons reads the bounding box, since the button
    // edges are taken from it.
    box->setPosition(engine::Vec2(visibleOrigin.x + visibleSize.width / 2,
                                  visibleOrigin.y + visibleSize.height / 2 + 50));
    box->setScale(0.9f);
    addChild(box);
    // Keep this order. initButtons makes captionRule, whose width and edges initListView and
    // initItemView use, and populateListView fills the scroll view that initListView makes.
    initButtons();
    initSkeleton();
    initListView();
    initItemView();
    populateListView();
    // Each press undoes one layer, the topmost first: an open sell dialog, then the item's
    // details, then the scene itself. Testing selectedItem first would hide the item beneath a
    // dialog that is still open.
    SceneChrome::onBackKey(this, [this] {
        if (sellDialog != nullptr) {
            closeSellDialog();
        } else if (selectedItem) {
            hideItem();
        } else {
            leave();
        }
    });
    return true;
}

void InventoryScene::initButtons() {
    const float centreX = visibleOrigin.x + visibleSize.width / 2;
    const float centreY = visibleOrigin.y + visibleSize.height / 2;
    // The back button lines up with the left edge of this rectangle and the equip button, anchored
    // at its right side, with the right edge.
    const engine::Rect boxRect = box->getBoundingBox();
    const engine::Vec2 bottomLeft(0.0f, 0.0f);

    caption = engine::ui::Text::create("all items", ttf_font_name, 60);
    if (caption != nullptr) {
        caption->setTextColor(brown4());
        caption->setAnchorPoint(bottomLeft);
        caption->setPosition(engine::Vec2(centreX + 40, centreY + 150));
        addChild(caption);
    }
    captionRule = engine::Sprite::createWithSpriteFrameName("inventory_line.png");
    if (captionRule != nullptr) {
        captionRule->setPosition(engine::Vec2(centreX + 120, centreY + 150));
        captionRule->setScale(0.9f);
        addChild(captionRule);
    }

    backButton =
        UiUtils::createButtonState("inventory_normal.png", "inventory_pressed.png", "< back", 55);
    if (backButton != nullptr) {
        backButton->setAnchorPoint(bottomLeft);
        backButton->setPosition(engine::Vec2(boxRect.getMinX(), centreY - 270));
        // This button is visible in both states, so it serves as "close details" or "leave"
        // depending on selectedItem.
        SceneChrome::onRelease(backButton, [this] {
            if (selectedItem) {
                hideItem();
            } else {
                leave();
            }
        });
        addChild(backButton);
    }
    equipButton =
        UiUtils::createButtonState("inventory_normal.png", "inventory_pressed.png", "equip", 55);
    if (equipButton != nullptr) {
        equipButton->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
        equipButton->setPosition(engine::Vec2(boxRect.getMaxX(), centreY - 270));
        makeTransparent(equipButton);
        // An item already worn is not taken off here: the press just closes its details. Otherwise
        // handleEquip does the work and closes them itself, so both paths end in the grid with the
        // same sound.
        SceneChrome::onRelease(equipButton, [this] {
            if (!selectedItem) {
                return;
            }
            if (selectedItem->isEquipped()) {
                hideItem();
            } else {
                handleEquip();
            }
            AudioSystem::instance()->playEquipSound();
        });
        addChild(equipButton);
    }

    // Builds both share buttons, which differ in picture, tracking name and platform call. The
    // listener keeps `network` as a bare pointer, so callers must pass text that outlives the
    // button, as string literals do.
    auto shareButton = [this](const std::string& image, const char* network, void (*share)()) {
        auto* button = Button::create(image + "_normal.png", image + "_pressed.png");
        if (button == nullptr) {
            return button;
        }
        button->setScale(0.83f);
        button->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        makeTransparent(button);
        button->addTouchEventListener([this, network, share](engine::Ref*, TouchType type) {
            if (type != TouchType::ENDED || !selectedItem) {
                return;
            }
            Analytics::trackSharing(network, "Item Share");
            // The picture file has to be written before the platform is asked to share, because
            // the share uses that file.
            shareItem();
            share();
            AudioSystem::instance()->playClickSound();
        });
        addChild(button);
        return button;
    };
    const float shareY = centreY - 265;
    facebookButton = shareButton("facebook", "Facebook", &Platform::facebookShareItem);
    // The small buttons are chained from left to right, each placed from the right edge of the one
    // before. With a back button ending at x = 300, this one starts at 313; if it ends at 360, the
    // next starts at 377. A missing neighbour sends the button to the box's left edge.
    if (facebookButton != nullptr) {
        const float x =
            backButton != nullptr ? backButton->getBoundingBox().getMaxX() + 13 : boxRect.getMinX();
        facebookButton->setPosition(engine::Vec2(x, shareY));
    }
    twitterButton = shareButton("twitter", "Twitter", &Platform::twitterShareItem);
    if (twitterButton != nullptr) {
        const float x = facebookButton != nullptr ? facebookButton->getBoundingBox().getMaxX() + 17
                                                  : boxRect.getMinX();
        twitterButton->setPosition(engine::Vec2(x, shareY));
    }

    sellButton = UiUtils::createButtonState("buy_normal.png", "buy_pressed.png", "sell", 60);
    if (sellButton != nullptr) {
        sellButton->setScale(0.7f);
        sellButton->setPosition(engine::Vec2(centreX + 250, centreY - 90));
        makeTransparent(sellButton);
        sellButton->addTouchEventListener([this](engine::Ref*, TouchType type) {
            if (type != TouchType::ENDED) {
                return;
            }
            UiUtils::handlePressColor(sellButton, type);
            if (selectedItem) {
                handleSell();
            }
        });
        addChild(sellButton);
    }
}

void InventoryScene::initSkeleton() {
    const float centreX = visibleOrigin.x + visibleSize.width / 2;
    const float centreY = visibleOrigin.y + visibleSize.height / 2;
    // Added before the skeleton, so that the figure is drawn over its shadow.
    shadow = engine::Sprite::createWithSpriteFrameName("tavelorn_menu_shadow.png");
    if (shadow != nullptr) {
        shadow->setScale(0.24f);
        shadow->setPosition(engine::Vec2(centreX - 260, centreY - 110));
        addChild(shadow);
    }
    skeleton =
        engine::SkeletonNode::createWithJsonFile("tavelorn_menu.json", "tavelorn_menu.atlas", 0.4f);
    if (skeleton == nullptr) {
        return;
    }
    // The idle loop has track 2 to itself; the change animation started by handleEquip runs on
    // track 1.
    skeleton->addAnimation(2, idle, true);
    engine::SkeletonNode* figure = skeleton;
    // handleEquip clears all tracks, idle included, so idle is started again once the change on
    // track 1 completes. The index test matters: the idle loop reports completions too, and
    // without the test each round would queue another idle.
    skeleton->setCompleteListener([figure](const engine::TrackEntry& entry) {
        if (entry.getTrackIndex() == 1) {
            figure->addAnimation(2, idle, true);
        }
    });
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [figure](engine::Touch* touch, engine::Event*) {
        // The bounding box is expressed in the parent's space, so the touch is converted to that
        // space before the two are compared.
        const engine::Vec2 point =
            figure->getParent() != nullptr
                ? figure->getParent()->convertToNodeSpace(touch->getLocation())
                : touch->getLocation();
        if (figure->getBoundingBox().containsPoint(point)) {
            AudioSystem::instance()->playInventoryGruntSound();
        }
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touches, skeleton);
    // The hero appears in the worn items from the start, without the change animation that
    // handleEquip plays.
    if (player()) {
        for (const auto& item : player()->getEquippedItems()) {
            animateItemChange(item);
        }
    }
    skeleton->setPosition(engine::Vec2(centreX - 265, centreY - 115));
    addChild(skeleton);
}

void InventoryScene::initListView() {
    scrollView = engine::ui::ScrollView::create();
    if (scrollView == nullptr) {
        return;
    }
    scrollView->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    scrollView->setBounceEnabled(true);
    scrollView->setInertiaScrollEnabled(true);
    // The list is as wide as the rule under the caption, or 500 when the rule's picture is
    // missing.
    const float width = captionRule != nullptr ? captionRule->getBoundingBox().size.width : 500;
    scrollView->setContentSize(engine::Size(width, LIST_HEIGHT));
    scrollView->setSwallowTouches(false);
    scrollView->setPropagateTouchEvents(true);
    scrollView->setCascadeOpacityEnabled(true);
    scrollView->setScrollBarEnabled(true);
    scrollView->setScrollBarPositionFromCorner(engine::Vec2(5, 5));
    scrollView->setScrollBarWidth(4);
    const auto& brown = dark_brown_color;
    scrollView->setScrollBarColor(engine::Color3B(brown.r, brown.g, brown.b));
    scrollView->setPosition(engine::Vec2(visibleOrigin.x + visibleSize.width / 2 - 127,
                                         visibleOrigin.y + visibleSize.height / 2 - 110));
    addChild(scrollView);
}

void InventoryScene::initItemView() {
    const float centreY = visibleOrigin.y + visibleSize.height / 2;
    const engine::Rect rule =
        captionRule != nullptr ? captionRule->getBoundingBox() : box->getBoundingBox();
    // Title and close button are made once and reused for each item, starting out transparent. The
    // picture and the property lines, by contrast, are created by showItem and removed by
    // hideItem.
    itemTitle = engine::ui::Text::create("", ttf_font_name, 50);
    if (itemTitle != nullptr) {
        itemTitle->setTextColor(brown4());
        itemTitle->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        itemTitle->setPosition(engine::Vec2(rule.getMinX(), centreY + 150));
        makeTransparent(itemTitle);
        addChild(itemTitle);
    }
    closeButton = Button::create("close_button.png");
    if (closeButton != nullptr) {
        closeButton->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        // Anchored at its left side, so its own width is subtracted to end flush with the rule: a
        // rule ending at 900 and a button 60 wide give x = 840.
        closeButton->setPosition(
            engine::Vec2(rule.getMaxX() - closeButton->getContentSize().width, centreY + 160));
        makeTransparent(closeButton);
        closeButton->addTouchEventListener([this](engine::Ref*, TouchType type) {
            if (type == TouchType::ENDED && selectedItem) {
                AudioSystem::instance()->playClickSound();
                hideItem();
            }
        });
        addChild(closeButton);
    }
}

void InventoryScene::populateListView() {
    // Cleared before the children are removed, so that the list never holds pointers to tiles that
    // are gone.
    tiles.clear();
    if (scrollView == nullptr) {
        return;
    }
    scrollView->removeAllChildrenWithCleanup(true);
    // A local copy, empty without a player. The grid then has no tiles and an inner width of 0.
    const auto owned =
        player() ? player()->getOwnedItems() : std::vector<std::shared_ptr<items::Item>>();
    float x = 0.0f;
    for (size_t i = 0; i < owned.size(); ++i) {
        const std::shared_ptr<items::Item>& item = owned[i];
        InventoryItem* tile = InventoryItem::createItem(item->getImageName(), item->getItemLevel());
        if (tile == nullptr) {
            continue;
        }
        tile->setEquipped(item->isEquipped());
        tile->setScale(TILE_SCALE);
        tile->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        tile->setTouchEnabled(true);
        // The listener copies the shared pointer, so the item stays alive for the tile after
        // `owned` goes out of scope.
        tile->addTouchEventListener([this, tile, item](engine::Ref*, TouchType type) {
            if (type == TouchType::ENDED) {
                AudioSystem::instance()->playClickSound();
                tappedTile = tile;
                showItem(item);
            }
        });
        // Read after setScale, so the columns are spaced by the size on screen rather than the
        // unscaled one.
        const engine::Size size = tile->getBoundingBox().size;
        // Columns of two: a third tile starts the next column.
        if (i > 0 && i % 2 == 0) {
            x += size.width + 10;
        }
        // Even indexes go to the top row and odd ones to the bottom. With tiles 100 by 100, the
        // rows sit at y = 140 and y = 10.
        const float y = i % 2 == 0 ? LIST_HEIGHT - size.height : 10.0f;
        tile->setPosition(engine::Vec2(x + 5, y));
        scrollView->addChild(tile);
        tiles.push_back(tile);
        // After the last tile, x turns from the column's left edge into the total width. Five
        // tiles 100 wide have columns at 0, 110 and 220, and 220 + 120 gives an inner width of
        // 340.
        if (i + 1 == owned.size()) {
            x += size.width + 20;
        }
    }
    scrollView->setInnerContainerSize(engine::Size(x, LIST_HEIGHT));
    setEquipped();
}

// Reads the flags afresh instead of marking just the newest item, so a tile whose item is no
// longer worn goes back to its plain look. Without a player the tiles stay as they are.
void InventoryScene::setEquipped() {
    if (!player()) {
        return;
    }
    const auto owned = player()->getOwnedItems();
    for (size_t i = 0; i < tiles.size() && i < owned.size(); ++i) {
        tiles[i]->setEquipped(owned[i]->isEquipped());
    }
}

void InventoryScene::showItem(const std::shared_ptr<items::Item>& item) {
    if (!item) {
        return;
    }
    // Whatever is already shown is closed first; otherwise its picture and property lines would
    // stay in the tree under the new ones.
    if (selectedItem) {
        hideItem();
    }
    selectedItem = item;
    if (scrollView != nullptr) {
        scrollView->setVisible(false);
    }
    makeTransparent(caption);
    const std::array<engine::Node*, 5> buttons = {sellButton, equipButton, twitterButton,
                                                  facebookButton, closeButton};
    for (engine::Node* node : buttons) {
        fadeIn(node);
    }
    if (itemTitle != nullptr) {
        const std::string name = item->getItemName();
        itemTitle->setFontSize(name.size() <= LONG_NAME ? 50.0f : 40.0f);
        itemTitle->setString(name);
        fadeIn(itemTitle);
    }
    const float centreX = visibleOrigin.x + visibleSize.width / 2;
    const float centreY = visibleOrigin.y + visibleSize.height / 2;
    itemPicture = engine::Sprite::createWithSpriteFrameName(item->getImageName());
    if (itemPicture != nullptr) {
        itemPicture->setScale(0.8f);
        itemPicture->setPosition(engine::Vec2(centreX + 250, centreY + 30));
        makeTransparent(itemPicture);
        addChild(itemPicture);
        fadeIn(itemPicture);
    }
    const engine::Rect rule =
        captionRule != nullptr ? captionRule->getBoundingBox() : box->getBoundingBox();
    const float ruleY = captionRule != nullptr ? captionRule->getPositionY() : centreY + 150;
    const auto properties = item->getProperties();
    // One line per property, 40 apart and starting 75 below the rule: the first three sit at 75,
    // 115 and 155 under it.
    for (size_t i = 0; i < properties.size(); ++i) {
        auto* text = UiUtils::createTextWithOutline(properties[i].getDescription(), 38, 0);
        if (text == nullptr) {
            continue;
        }
        text->setTextColor(brown4());
        text->setScale(0.8f);
        text->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        text->setPosition(
            engine::Vec2(rule.getMinX(), ruleY - (40.0f * static_cast<float>(i) + 55) - 20));
        makeTransparent(text);
        addChild(text);
        fadeIn(text);
        propertyTexts.push_back(text);
    }
}

// Does nothing when no item is shown, so callers need not check and a repeated call is harmless.
void InventoryScene::hideItem() {
    if (!selectedItem) {
        return;
    }
    selectedItem = nullptr;
    const std::array<engine::Node*, 7> shown = {
        caption, sellButton, equipButton, twitterButton, facebookButton, itemTitle, closeButton};
    for (engine::Node* node : shown) {
        // Fades started by showItem may still be running. They are stopped before new opacities
        // are set, or they would bring the hidden widgets back.
        stopActions(node);
    }
    if (scrollView != nullptr) {
        scrollView->setVisible(true);
    }
    fadeIn(caption);
    makeTransparent(sellButton);
    makeTransparent(itemTitle);
    makeTransparent(closeButton);
    fadeOut(equipButton);
    fadeOut(twitterButton);
    fadeOut(facebookButton);
    if (itemPicture != nullptr) {
        itemPicture->removeFromParent();
        itemPicture = nullptr;
    }
    // Removed from the tree and then dropped from the list, which shareItem walks as well.
    for (engine::ui::Text* text : propertyTexts) {
        text->removeFromParent();
    }
    propertyTexts.clear();
}

void InventoryScene::handleEquip() {
    if (!selectedItem || selectedItem->isEquipped()) {
        return;
    }
    // A reference of its own, since hideItem empties selectedItem at the end of this method.
    const std::shared_ptr<items::Item> item = selectedItem;
    Analytics::trackItemEquipped(item->getItemType());
    if (player()) {
        player()->addEquippedItem(item);
    }
    // The flag must be set before setEquipped() below, which reads it to mark the tiles.
    item->setEquipped(true);
    if (skeleton != nullptr) {
        // Stops the idle loop as well. The change then plays once on track 1, and the listener set
        // in initSkeleton brings idle back when it completes.
        skeleton->clearTracks();
        skeleton->setMix(idle, item_switch, 1.0f);
        skeleton->setMix(item_switch, idle, 1.0f);
        skeleton->setAnimation(1, item_switch, false);
    }
    setEquipped();
    animateItemChange(item);
    hideItem();
}

void InventoryScene::animateItemChange(const std::shared_ptr<items::Item>& item) {
    if (item) {
        MenuOutfit::apply(skeleton, *item);
    }
}

void InventoryScene::handleSell() {
    // One dialog at a time: while sellDialog is set, further presses on the sell button are
    // ignored.
    if (!selectedItem || sellDialog != nullptr) {
        return;
    }
    const std::shared_ptr<items::Item> item = selectedItem;
    sellDialog = PurchaseDialog::createWithPrice(item->getSellPrice(), "confirm sell", false);
    if (sellDialog == nullptr) {
        return;
    }
    sellDialog->setPosition(visibleOrigin);
    // The item is captured by value, so the sale concerns the item the dialog was opened for, even
    // after hideItem has emptied selectedItem. Any result other than CONFIRM just closes the
    // dialog.
    sellDialog->setResultListener([this, item](PurchaseDialog::PurchaseResult result) {
        if (result == PurchaseDialog::CONFIRM) {
            Analytics::trackItemSold(item->getItemType());
            // Set before animateItemChange, which dresses the hero's slot by the item's quality.
            item->setItemQuality(items::ItemQuality::Sold);
            // The hero takes the sold item off: its slot shows the bare look again.
            if (item->isEquipped()) {
                animateItemChange(item);
            }
            if (player()) {
                player()->removeItem(item);
                player()->addMoney(item->getSellPrice());
            }
            updateThunders();
            hideItem();
            populateListView();
        }
        closeSellDialog();
    });
    // The order of 10 places the dialog above the scene's widgets, which are added without one.
    addChild(sellDialog, 10);
}

void InventoryScene::closeSellDialog() {
    // The field is emptied before the node is removed, so handleSell can open a new dialog
    // straight away. With no dialog open, nothing happens.
    PurchaseDialog* dialog = sellDialog;
    sellDialog = nullptr;
    removeLater(dialog);
}

void InventoryScene::updateThunders() {
    if (moneyLabel != nullptr && player()) {
        moneyLabel->setString(std::to_string(player()->getMoney()));
    }
}

bool InventoryScene::shareItem() {
    if (!selectedItem || box == nullptr) {
        return false;
    }
    // The picture has the size of the box, with fractions of a pixel cut off. If the box's corner
    // is at (80, 40), a point at (200, 100) in the scene lands at (120, 60) in the picture.
    const engine::Rect area = box->getBoundingBox();
    auto* target = engine::RenderTexture::create(static_cast<int>(area.size.width),
                                                 static_cast<int>(area.size.height));
    if (target == nullptr) {
        return false;
    }
    // The scene's space moved so that the box's lower-left corner is the picture's.
    const engine::Mat4 toPicture =
        engine::Mat4::translation(engine::Vec3(-area.getMinX(), -area.getMinY(), 0.0f));
    target->beginWithClear(0, 0, 0, 0);
    // Listed from back to front, as later parts are drawn over earlier ones. Buttons, caption and
    // list are left out, so the shared picture shows the item and the hero alone.
    engine::Node* parts[] = {box, shadow, skeleton, itemTitle, captionRule, itemPicture};
    for (engine::Node* part : parts) {
        if (part != nullptr) {
            target->drawNode(part, toPicture);
        }
    }
    for (engine::ui::Text* text : propertyTexts) {
        target->drawNode(text, toPicture);
    }

    target->end();
    const bool saved = target->saveToFile(share_file);
    if (auto* device = engine::Renderer::getInstance()->getDevice()) {
        device->finish();
    }
    if (!saved) {
        engine::log("Inventory: the item picture could not be written");
    }
    return saved;
}

void InventoryScene::leave() {
    showScene(Store);
    // Without a player the scene still changes, with nothing to save.
    if (player()) {
        player()->save();
    }
}

} // namespace tavelorn
