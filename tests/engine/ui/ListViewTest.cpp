/*
 * Checks how a list view places, counts and scrolls its items. Each test starts from an empty
 * vertical list on a running scene and fills it through push() or the list's own child calls. At
 * least one frame runs between a change to the items and any check of positions or container size,
 * so the layout done by the frame is what gets compared.
 */
#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/sprites/Sprite.h"
#include "engine/ui/ImageView.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::LinearLayoutParameter;
using engine::ui::ListView;
using Gravity = LinearLayoutParameter::Gravity;

// A vertical list of 200 x 300 at the origin with rows of 100 x 50, 10 apart.
class ListViewTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = runScene();
        addFrame("row.png", 100, 50);
        list = ListView::create();
        list->setContentSize({200, 300});
        list->setItemsMargin(10);
        scene->addChild(list);
    }

    ImageView* push() {
        ImageView* row = ImageView::create("row.png");
        // With the anchor in the lower left corner, getPosition() gives that corner, so the
        // expected values are plain edge offsets.
        row->setAnchorPoint({0, 0});
        list->pushBackCustomItem(row);
        return row;
    }

    ListView* list = nullptr;
    engine::Scene* scene = nullptr;
};

TEST_F(ListViewTest, ItemsStandFromTheTopWithTheirMarginsAndGravity) {
    list->setGravity(Gravity::CENTER_HORIZONTAL);
    ImageView* first = push();
    ImageView* second = push();
    second->setLayoutParameter(LinearLayoutParameter(Gravity::RIGHT, {0, 5, 0, 0}));
    ImageView* third = push();
    frames(1);
    // y grows upwards: the first row's corner is at 300 - 50 = 250, and centring gives x = (200 -
    // 100) / 2 = 50.
    EXPECT_EQ(first->getPosition(), Vec2(50, 250));
    // The row's own gravity overrides the list's: x = 200 - 100, y = 250 - 10 - 5 - 50 = 185.
    EXPECT_EQ(second->getPosition(), Vec2(100, 185)); // items margin plus its own
    EXPECT_EQ(third->getPosition(), Vec2(50, 125));
    EXPECT_EQ(list->getInnerContainerSize(), engine::Size(200, 300));
    EXPECT_EQ(list->getIndex(second), 1);
    EXPECT_EQ(list->getItem(2), third);
    // One past the last index gives null.
    EXPECT_EQ(list->getItem(3), nullptr);
}

TEST_F(ListViewTest, TheContainerGrowsWithItsItemsAndShrinksWhenTheyGo) {
    std::vector<ImageView*> rows;
    rows.reserve(8);
    for (int i = 0; i < 8; ++i) {
        rows.push_back(push());
    }
    frames(1);
    // 8 * 50 + 7 * 10; the top in view.
    EXPECT_EQ(list->getInnerContainerSize(), engine::Size(200, 470));
    // 300 - 470 = -170 puts the container's top edge at the view's; the first row then stands at
    // 470 - 50 = 420 inside it.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -170.0f);
    EXPECT_FLOAT_EQ(rows[0]->getPositionY(), 420.0f);

    list->removeItem(0);
    rows[1]->removeFromParent(); // directly: it leaves the list too
    frames(1);
    EXPECT_EQ(list->getItems().size(), 6u);
    EXPECT_EQ(list->getItem(0), rows[2]);
    // Six rows are left: 6 * 50 + 5 * 10.
    EXPECT_EQ(list->getInnerContainerSize(), engine::Size(200, 350));
    EXPECT_FLOAT_EQ(rows[2]->getPositionY(), 300.0f);

    list->removeAllItems();
    frames(1);
    EXPECT_TRUE(list->getItems().empty());
    // An empty list falls back to the view's size, not to zero.
    EXPECT_EQ(list->getInnerContainerSize(), engine::Size(200, 300));
}

TEST_F(ListViewTest, ScrollingToTheEndCountsItemsAddedThisFrame) {
    for (int i = 0; i < 10; ++i) {
        push();
    }
    // No frame has run since the pushes, so the scroll must already reckon with 10 * 50 + 9 * 10 =
    // 590, not with the empty container's 300.
    list->scrollToBottom(20.0f, false);
    frames(600); // half the time
    EXPECT_NEAR(list->getInnerContainerPosition().y, -(590.0f - 300.0f) / 2.0f, 1.0f);
    // At 60 frames a second 600 are left of the 20 s; one more makes sure the end is passed.
    frames(601);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f);
}

TEST_F(ListViewTest, HorizontalListsRunFromTheLeftAndOtherNodesStayPut) {
    list->setDirection(ListView::Direction::HORIZONTAL);
    ImageView* first = push();
    ImageView* second = push();
    auto* line = engine::Sprite::create();
    line->setPosition(3, 4);
    list->addChild(line);
    ImageView* third = ImageView::create("row.png");
    third->setAnchorPoint({0, 0});
    list->addChild(third); // a widget added as a child becomes the last item
    frames(1);
    EXPECT_EQ(first->getPosition(), Vec2(0, 250));
    EXPECT_EQ(second->getPosition(), Vec2(110, 250));
    EXPECT_EQ(third->getPosition(), Vec2(220, 250));
    EXPECT_EQ(list->getInnerContainerSize(), engine::Size(320, 300));
    // The sprite is no widget, so it takes no slot: the third row follows the second directly at
    // 220.
    EXPECT_EQ(line->getPosition(), Vec2(3, 4));
    EXPECT_EQ(list->getItems().size(), 3u);

    testsupport::LogCapture log;
    // A list runs one way only, so BOTH is refused with a log message and the old direction stays.
    list->setDirection(ListView::Direction::BOTH);
    EXPECT_EQ(list->getDirection(), ListView::Direction::HORIZONTAL);
    EXPECT_TRUE(log.contains("ListView"));
}

} // namespace
