/*
 * Checks how children are placed in rows, columns and relative layouts, at two levels. The first
 * tests call the arranging functions directly on plain items with sizes, anchors and margins, and
 * compare lower-left corners worked out by hand. The later ones build real Layout nodes with image
 * widgets in a running scene and let frames pass, since a layout arranges its children before a
 * frame is drawn. They cover what the plain functions cannot show: scaling, removal, non-widget
 * children and when a new arrangement happens.
 */
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprites/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutArrangement.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::LayoutItem;
using engine::ui::LinearLayoutParameter;
using engine::ui::Margin;
using engine::ui::RelativeLayoutParameter;
using Gravity = LinearLayoutParameter::Gravity;
using Align = RelativeLayoutParameter::Align;

// With the default anchor of (0, 0) an item's position is its lower-left corner. Tests pass other
// anchors to show that the anchor shifts the position but not the box.
LayoutItem item(Size size, Vec2 anchor = {0, 0}) {
    LayoutItem i;
    i.size = size;
    i.anchor = anchor;
    return i;
}

// Lower-left corner of an arranged item, the anchor taken out.
Vec2 corner(const LayoutItem& i) {
    // For example, a 20 x 10 item anchored at its middle with position (45, 40) has its corner at
    // (35, 35).
    return {i.position.x - i.anchor.x * i.size.width, i.position.y - i.anchor.y * i.size.height};
}

struct LinearCase {
    const char* name;
    Gravity gravity;
    Margin margin;
    Vec2 corner; // of a 20 x 10 item that follows a 30 x 10 item in a 200 x 100 container
};

// Margins are given as left, top, right, bottom, and y points up. The top row with margin thus
// gives x 30 + 5 = 35 and y 100 - 7 - 10 = 83. Centring starts from y (100 - 10) / 2 = 45, which a
// top margin of 10 lowers to 35 and a bottom margin of 6 raises to 51.
TEST(LayoutArrangementTest, RowsPlaceByGravityAndMargins) {
    const std::vector<LinearCase> cases = {
        {"none is top", Gravity::NONE, {}, {30, 90}},
        {"top with margin", Gravity::TOP, {5, 7, 0, 0}, {35, 83}},
        {"bottom with margin", Gravity::BOTTOM, {0, 7, 0, 4}, {30, 4}},
        {"centred, top margin moves down", Gravity::CENTER_VERTICAL, {20, 10, 0, 0}, {50, 35}},
        {"centred, bottom margin moves up", Gravity::CENTER_VERTICAL, {0, 0, 0, 6}, {30, 51}},
        {"column gravity counts as none", Gravity::RIGHT, {}, {30, 90}},
    };
    for (const LinearCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LayoutItem> items = {item({30, 10}), item({20, 10}, {0.5f, 0.5f})};
        items[1].linear = LinearLayoutParameter(c.gravity, c.margin);
        engine::ui::arrangeLinear(false, {200, 100}, items);
        EXPECT_EQ(corner(items[0]), Vec2(0, 90));
        EXPECT_EQ(corner(items[1]), c.corner);
    }
}

// The first item takes the top 10 units, so the second starts at y 80, and a top margin of 3
// lowers it to 77. On the right, x is 200 - 8 - 20 = 172. Centred, it is (200 - 20) / 2 = 90 plus
// the left margin of 10.
TEST(LayoutArrangementTest, ColumnsRunFromTheTopAndRightMarginsSeparateRowItems) {
    const std::vector<LinearCase> cases = {
        {"none is left", Gravity::NONE, {}, {0, 80}},
        {"left with margin", Gravity::LEFT, {6, 3, 0, 0}, {6, 77}},
        {"right with margin", Gravity::RIGHT, {0, 0, 8, 0}, {172, 80}},
        {"centred", Gravity::CENTER_HORIZONTAL, {10, 0, 0, 0}, {100, 80}},
        {"row gravity counts as none", Gravity::BOTTOM, {}, {0, 80}},
    };
    for (const LinearCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LayoutItem> items = {item({30, 10}), item({20, 10}, {1, 1})};
        items[1].linear = LinearLayoutParameter(c.gravity, c.margin);
        engine::ui::arrangeLinear(true, {200, 100}, items);
        EXPECT_EQ(corner(items[0]), Vec2(0, 90));
        EXPECT_EQ(corner(items[1]), c.corner);
    }
    // A right margin pushes the next item of a row along; the extent counts every margin.
    std::vector<LayoutItem> row = {item({30, 10}), item({20, 10})};
    row[0].linear.margin = {0, 0, 40, 0};
    row[1].linear.margin = {5, 0, 0, 0};
    engine::ui::arrangeLinear(false, {200, 10}, row);
    // The second item starts after the first one's width and both margins: 30 + 40 + 5 = 75.
    // Adding its own width of 20 gives the extent of 95 checked next.
    EXPECT_EQ(corner(row[1]), Vec2(75, 0));
    EXPECT_FLOAT_EQ(engine::ui::linearExtent(false, row), 95.0f);
}

struct RelativeCase {
    Align align;
    Margin margin;
    Vec2 corner; // of a 20 x 10 item in a 200 x 100 container
};

// The four margins differ, so using the wrong side changes the result. Along an edge one margin
// applies: top gives y 100 - 4 - 10 = 86, right gives x 200 - 5 - 20 = 175. On a centred axis both
// count against each other: x is 90 + 3 - 5 = 88 and y is 45 + 6 - 4 = 47.
TEST(LayoutArrangementTest, ParentAlignmentsKeepTheirMargins) {
    const Margin m{3, 4, 5, 6};
    const std::vector<RelativeCase> cases = {
        {Align::PARENT_TOP_LEFT, m, {3, 86}},       {Align::PARENT_TOP_CENTER, m, {88, 86}},
        {Align::PARENT_TOP_RIGHT, m, {175, 86}},    {Align::PARENT_LEFT_CENTER, m, {3, 47}},
        {Align::CENTER_IN_PARENT, {}, {90, 45}},    {Align::CENTER_IN_PARENT, m, {88, 47}},
        {Align::PARENT_RIGHT_CENTER, m, {175, 47}}, {Align::PARENT_BOTTOM_LEFT, m, {3, 6}},
        {Align::PARENT_BOTTOM_CENTER, m, {88, 6}},  {Align::PARENT_BOTTOM_RIGHT, m, {175, 6}},
    };
    for (const RelativeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        std::vector<LayoutItem> items = {item({20, 10}, {0.5f, 0.5f})};
        items[0].relative = RelativeLayoutParameter(c.align, c.margin);
        engine::ui::arrangeRelative({200, 100}, items);
        EXPECT_EQ(corner(items[0]), c.corner);
    }
}

TEST(LayoutArrangementTest, SiblingAlignmentsPlaceBesideTheSibling) {
    // The sibling, 40 x 20 centred in 200 x 80, has its corner at (80, 30); it comes after its
    // dependant, which must wait for it.
    const Margin m{3, 4, 5, 6};
    // The sibling covers x 80 to 120 and y 30 to 50. Above it, y is 50 + 6 = 56; to its left, x is
    // 80 - 5 - 20 = 55. Unlike centring in the parent, centring on a sibling ignores the margins
    // along that axis: ABOVE_CENTER stays at x 80 + (40 - 20) / 2 = 90 despite the margins of 3
    // and 5.
    const std::vector<RelativeCase> cases = {
        {Align::ABOVE_LEFT, m, {83, 56}},        {Align::ABOVE_CENTER, m, {90, 56}},
        {Align::ABOVE_RIGHT, m, {95, 56}},       {Align::BELOW_LEFT, m, {83, 16}},
        {Align::BELOW_CENTER, {}, {90, 20}},     {Align::BELOW_RIGHT, m, {95, 16}},
        {Align::LEFT_OF_TOP, m, {55, 36}},       {Align::LEFT_OF_CENTER, m, {55, 35}},
        {Align::LEFT_OF_BOTTOM, m, {55, 36}},    {Align::RIGHT_OF_TOP, m, {123, 36}},
        {Align::RIGHT_OF_CENTER, {}, {120, 35}}, {Align::RIGHT_OF_BOTTOM, m, {123, 36}},
    };
    for (const RelativeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        std::vector<LayoutItem> items = {item({20, 10}), item({40, 20})};
        items[0].relative = RelativeLayoutParameter(c.align, c.margin, "anchor");
        items[1].name = "anchor";
        items[1].relative = RelativeLayoutParameter(Align::CENTER_IN_PARENT);
        engine::ui::arrangeRelative({200, 80}, items);
        EXPECT_EQ(corner(items[1]), Vec2(80, 30));
        EXPECT_EQ(corner(items[0]), c.corner);
    }
}

// Two kinds of alignment cannot be resolved: a and b each wait for the other, and the third item
// names a sibling that is not in the list. The arrangement has to end in spite of the circle.
TEST(LayoutArrangementTest, UnplaceableSiblingAlignmentsAreLoggedAndLeftAlone) {
    testsupport::LogCapture log;
    std::vector<LayoutItem> items = {item({20, 10}), item({20, 10}), item({20, 10})};
    items[0].name = "a";
    items[0].relative = RelativeLayoutParameter(Align::ABOVE_LEFT, {}, "b");
    items[1].name = "b";
    items[1].relative = RelativeLayoutParameter(Align::ABOVE_LEFT, {}, "a");
    items[2].relative = RelativeLayoutParameter(Align::BELOW_LEFT, {}, "missing");
    for (LayoutItem& i : items) {
        // A starting position that no alignment here would produce, so an item that was moved
        // after all is noticed.
        i.position = {7, 7};
    }
    engine::ui::arrangeRelative({200, 100}, items);
    for (const LayoutItem& i : items) {
        EXPECT_EQ(i.position, Vec2(7, 7));
    }
    EXPECT_TRUE(log.contains("'a' is aligned to 'b'"));
    EXPECT_TRUE(log.contains("'missing'"));
}

// --- Layout nodes ---------------------------------------------------------------------------

class LayoutTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = runScene();
        addFrame("square.png", 40, 40);
        addFrame("wide.png", 80, 20);
    }

    engine::ui::ImageView* image(engine::ui::Layout* layout, const char* frame) {
        auto* view = engine::ui::ImageView::create(frame);
        layout->addChild(view);
        return view;
    }

    engine::Scene* scene = nullptr;
};

// The row is 60 high. The square is 40 wide with a right margin of 20, so the 80 wide picture
// starts at x 60 and has its middle at 100. A plain sprite is not a widget, so it takes no room
// and keeps its position.
TEST_F(LayoutTest, ARowPlacesWidgetsAndLeavesOtherNodesAlone) {
    auto* row = engine::ui::Layout::create();
    row->setLayoutType(engine::ui::Layout::Type::HORIZONTAL);
    row->setContentSize({300, 60});
    scene->addChild(row);
    auto* first = image(row, "square.png");
    first->setLayoutParameter(LinearLayoutParameter(Gravity::CENTER_VERTICAL, {0, 0, 20, 0}));
    auto* second = image(row, "wide.png");
    second->setLayoutParameter(LinearLayoutParameter(Gravity::BOTTOM));
    auto* decoration = engine::Sprite::create();
    decoration->setPosition(123, 45);
    row->addChild(decoration);
    frames(1);
    // Widgets are anchored at their middle.
    EXPECT_EQ(first->getPosition(), Vec2(20, 30));
    EXPECT_EQ(second->getPosition(), Vec2(100, 10));
    EXPECT_EQ(decoration->getPosition(), Vec2(123, 45));

    // A scaled widget takes its scaled box; the row is arranged again before the next frame.
    first->setScale(0.5f);
    frames(1);
    EXPECT_EQ(first->getPosition(), Vec2(10, 30));
    // At half scale the square takes 20 units while its margin stays 20, so the second picture
    // starts at 40 and its middle is at 80.
    EXPECT_EQ(second->getPosition(), Vec2(80, 10));
    // Removing one moves the rest up.
    row->removeChild(first);
    frames(1);
    EXPECT_EQ(second->getPosition(), Vec2(40, 10));
}

TEST_F(LayoutTest, PositionsSetByHandHoldUntilSomethingChanges) {
    auto* column = engine::ui::Layout::create();
    column->setLayoutType(engine::ui::Layout::Type::VERTICAL);
    column->setContentSize({100, 200});
    scene->addChild(column);
    auto* top = image(column, "square.png");
    frames(1);
    // The 40 x 40 picture sits at the top left of the 200 high column, so its middle is at y 200 -
    // 20 = 180.
    EXPECT_EQ(top->getPosition(), Vec2(20, 180));
    top->setPosition(50, 50);
    // Moving a child by hand does not trigger a new arrangement, so the position survives further
    // frames. The change of the column's size below does trigger one and overwrites it.
    frames(2);
    EXPECT_EQ(top->getPosition(), Vec2(50, 50));
    column->setContentSize({100, 300});
    frames(1);
    EXPECT_EQ(top->getPosition(), Vec2(20, 280));
}

TEST_F(LayoutTest, ARelativePageCentresItsCard) {
    auto* page = engine::ui::Layout::create();
    page->setLayoutType(engine::ui::Layout::Type::RELATIVE);
    page->setContentSize({1280, 720});
    scene->addChild(page);
    auto* card = image(page, "wide.png");
    card->setScale(0.9f);
    card->setAnchorPoint({0, 0});
    card->setLayoutParameter(RelativeLayoutParameter(Align::CENTER_IN_PARENT));
    frames(1);
    // Scaled by 0.9, the 80 x 20 card takes 72 x 18. With its anchor at the lower left, centring
    // puts it at (604, 351), and the box from there contains the middle of the page.
    EXPECT_FLOAT_EQ(card->getPositionX(), (1280 - 72) / 2.0f);
    EXPECT_FLOAT_EQ(card->getPositionY(), (720 - 18) / 2.0f);
    EXPECT_TRUE(card->getBoundingBox().containsPoint({640, 360}));
}

} // namespace
