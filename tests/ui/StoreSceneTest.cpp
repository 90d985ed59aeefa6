/*
 * Buys, browses and waits in the store scene, using a shop and a player that ShopFixture puts in
 * place of the game's own. A test opens the shop with a chosen stock and time left, then shows the
 * scene, since the scene builds its cards from the shop it finds in Game. Results are read both
 * from the scene's cards, labels and arrows and from the player and shop behind them. Tests that
 * loop over cases shut each shop down themselves, because TearDown only reaches the last one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "ui/ShopFixture.h"
#include "ui/StoreItem.h"
#include "ui/StoreScene.h"
#include "ui/dialogs/PurchaseDialog.h"

namespace tavelorn {
namespace {

using items::ItemQuality;
using items::ItemType;

class StoreSceneTest : public ShopFixture {
protected:
    StoreScene* showStore() { return show<StoreScene>(StoreScene::createScene()); }

    // Item i costs 100 + i and has i in its name, so the items can be told apart and the first one
    // costs exactly 100.
    static std::vector<std::shared_ptr<items::Item>> stockOf(int count) {
        std::vector<std::shared_ptr<items::Item>> stock;
        stock.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            stock.push_back(makeItem(ItemType::Helmet, ItemQuality::Rare,
                                     "Amber helmet of Luck " + std::to_string(i), 100 + i));
        }
        return stock;
    }
};

TEST_F(StoreSceneTest, BuyingTheOnlyItemEmptiesTheShop) {
    openShop(stockOf(1), true);
    player().addMoney(500);
    StoreScene* scene = showStore();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getCards().size(), 1u);
    EXPECT_EQ(scene->getEmptyShopLabel(), nullptr);
    // Holding the item here keeps it alive after its card is gone, and lets the check below prove
    // that the player owns this same object and not a copy.
    const std::shared_ptr<items::Item> item = scene->getCards().front()->getItem();

    tapOn(scene->getCards().front()->getBuyButton());
    PurchaseDialog* dialog = scene->getPurchaseDialog();
    ASSERT_NE(dialog, nullptr);
    tapOn(dialog->getConfirmButton());
    frames(1);

    EXPECT_EQ(scene->getPurchaseDialog(), nullptr);
    EXPECT_TRUE(scene->getCards().empty());
    EXPECT_EQ(scene->getPageView()->getPageCount(), 0u);
    ASSERT_NE(scene->getEmptyShopLabel(), nullptr);
    // rfind with position 0 tests for a prefix. The shop opens with 3600 s, and one tick leaves
    // 3599, or 0h 59m 59s; the seconds depend on how long the purchase took, so they are left out.
    EXPECT_EQ(
        scene->getEmptyShopLabel()->getString().rfind("Shop is empty, come back in 0h 59m ", 0), 0u)
        << scene->getEmptyShopLabel()->getString();
    EXPECT_FALSE(scene->getLeftArrow()->isVisible());
    EXPECT_FALSE(scene->getRightArrow()->isVisible());
    EXPECT_EQ(player().getMoney(), 400);
    EXPECT_EQ(player().getOwnedItems(), std::vector<std::shared_ptr<items::Item>>{item});
    EXPECT_TRUE(item->isOwned());
    EXPECT_TRUE(Game::instance().getStore()->getItems().empty());
    EXPECT_EQ(scene->getMoneyLabel()->getString(), "400");
}

TEST_F(StoreSceneTest, ArrowsShowWhereThereIsAPageToGoTo) {
    openShop(stockOf(3), true);
    StoreScene* scene = showStore();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getCards().size(), 3u);
    struct Step {
        int page;
        bool left;
        bool right;
    };
    // With three pages, the first has nothing to its left and the last nothing to its right; only
    // the middle one shows both arrows.
    for (const Step& step : {Step{0, false, true}, Step{1, true, true}, Step{2, true, false}}) {
        scene->getPageView()->setCurrentPageIndex(step.page);
        frames(1);
        EXPECT_EQ(scene->getLeftArrow()->isVisible(), step.left) << step.page;
        EXPECT_EQ(scene->getRightArrow()->isVisible(), step.right) << step.page;
    }
}

TEST_F(StoreSceneTest, ConfirmNeedsThunders) {
    struct Case {
        int money;
        bool confirmEnabled;
    };
    // The item costs 100, so these balances lie on either side of the limit: exactly the price is
    // enough.
    for (const Case& c : {Case{99, false}, Case{100, true}}) {
        SCOPED_TRACE(c.money);
        openShop(stockOf(1), true);
        // The player is kept between cases, so only the difference is added: the second case
        // starts with 99 and gets 1.
        player().addMoney(c.money - player().getMoney());
        StoreScene* scene = showStore();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->getCards().size(), 1u);
        tapOn(scene->getCards().front()->getBuyButton());
        PurchaseDialog* dialog = scene->getPurchaseDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getConfirmButton()->isEnabled(), c.confirmEnabled);

        tapOn(dialog->getCancelButton());
        frames(1);
        EXPECT_EQ(scene->getPurchaseDialog(), nullptr);
        EXPECT_EQ(scene->getCards().size(), 1u);
        // Cancelling must cost nothing, whether or not the purchase could have been confirmed.
        EXPECT_EQ(player().getMoney(), c.money);
        EXPECT_TRUE(player().getOwnedItems().empty());
        Game::instance().getStore()->shutdown();
    }
}

TEST_F(StoreSceneTest, CountdownLocksTheCardsAndARestockUnlocksThem) {
    // The ticker's one tick leaves 3 s; opening counts one second off at once.
    Store& shop = openShop(stockOf(2), true, 4);
    StoreScene* scene = showStore();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getCards().size(), 2u);
    frames(30);
    for (StoreItem* card : scene->getCards()) {
        EXPECT_FALSE(card->isLocked());
        EXPECT_TRUE(card->getBuyButton()->isTouchEnabled());
        EXPECT_EQ(card->getTimerText()->getString(), "0h 0m 1s");
    }
    // These frames carry the countdown past its end. The cards stay in place but lock, and their
    // buttons stop taking touches.
    frames(90);
    for (StoreItem* card : scene->getCards()) {
        EXPECT_TRUE(card->isLocked());
        EXPECT_FALSE(card->getBuyButton()->isTouchEnabled());
        EXPECT_EQ(card->getTimerText()->getString(), "coming soon");
    }

    // Restocks the shop behind the open scene, which has to replace its cards by itself within the
    // next two frames.
    shop.generateItems();
    frames(2);
    // The number of new items is not fixed beyond the minimum of seven, so the cards are compared
    // with the stock itself.
    const size_t stock = shop.getItems().size();
    EXPECT_GE(stock, 7u);
    ASSERT_EQ(scene->getCards().size(), stock);
    for (StoreItem* card : scene->getCards()) {
        EXPECT_FALSE(card->isLocked());
        EXPECT_TRUE(card->getBuyButton()->isTouchEnabled());
        // The new countdown starts just below two hours: 7199 s reads 1h 59m 59s. Only the hours
        // and minutes are compared.
        EXPECT_EQ(card->getTimerText()->getString().rfind("1h 59m ", 0), 0u)
            << card->getTimerText()->getString();
    }
}

TEST_F(StoreSceneTest, WithoutServerTimeTheShopIsClosed) {
    struct Case {
        int stock;
        const char* emptyText;
    };
    for (const Case& c :
         {Case{0, "There seems to be a problem connecting to a store"}, Case{2, nullptr}}) {
        SCOPED_TRACE(c.stock);
        // With `valid` false the shop never receives a server time, so there is no time left to
        // count down.
        openShop(stockOf(c.stock), false);
        StoreScene* scene = showStore();
        ASSERT_NE(scene, nullptr);
        frames(1);
        ASSERT_EQ(scene->getCards().size(), static_cast<size_t>(c.stock));
        for (StoreItem* card : scene->getCards()) {
            EXPECT_TRUE(card->isLocked());
            EXPECT_EQ(card->getTimerText()->getString(), "coming soon");
        }
        // The message belongs to an empty shop only. With two items in stock, the locked cards
        // alone show that it is closed.
        if (c.emptyText != nullptr) {
            ASSERT_NE(scene->getEmptyShopLabel(), nullptr);
            EXPECT_EQ(scene->getEmptyShopLabel()->getString(), c.emptyText);
        } else {
            EXPECT_EQ(scene->getEmptyShopLabel(), nullptr);
        }
        Game::instance().getStore()->shutdown();
    }
}

TEST_F(StoreSceneTest, LongNamesGetTheSmallerFont) {
    struct Case {
        size_t length;
        float fontSize;
    };
    // The font changes between 25 and 26 characters, so both sides of that limit are tried. The
    // card is created directly and needs no shop or scene.
    for (const Case& c : {Case{25, 60.0f}, Case{26, 50.0f}}) {
        SCOPED_TRACE(c.length);
        auto* card = StoreItem::create(
            makeItem(ItemType::Boots, ItemQuality::Normal, std::string(c.length, 'b'), 100));
        ASSERT_NE(card, nullptr);
        EXPECT_FLOAT_EQ(card->getNameText()->getFontSize(), c.fontSize);
    }
}

TEST_F(StoreSceneTest, BackKeyClosesTheDialogThenLeaves) {
    openShop(stockOf(1), true);
    StoreScene* scene = showStore();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getCards().size(), 1u);
    // Opens the dialog directly, passing the card together with its page as the buy button would
    // have to.
    scene->openPurchaseDialog(scene->getCards().front(), scene->getPageView()->getPage(0));
    ASSERT_NE(scene->getPurchaseDialog(), nullptr);

    tapKey(engine::KeyCode::KEY_BACK);
    frames(1);
    EXPECT_EQ(scene->getPurchaseDialog(), nullptr);
    EXPECT_EQ(scene->getCards().size(), 1u);
    // The first key press may only close the dialog; a recorded scene here would mean that it had
    // also left the store.
    EXPECT_TRUE(shown_.empty());
    tapKey(engine::KeyCode::KEY_BACK);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front(), AbstractScene::MainMenu);
}

} // namespace
} // namespace tavelorn
