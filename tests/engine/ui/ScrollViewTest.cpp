#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollBar.h"
#include "support/Finger.h"
#include "support/SceneFixture.h"

namespace {

using engine::Vec2;
using engine::ui::ScrollView;
using testsupport::Finger;
using Direction = ScrollView::Direction;

// A vertical view of 200 x 300 with its corner at (100, 100), content 900 high: at rest it
// shows the top of the content, the container at y = 300 - 900.
class ScrollViewTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = runScene();
        addFrame("tile.png", 100, 60);
        view = ScrollView::create();
        view->setContentSize({200, 300});
        view->setInnerContainerSize({200, 900});
        view->setPosition(100, 100);
        scene->addChild(view);
        frames(1);
    }

    float y() const { return view->getInnerContainerPosition().y; }
    float x() const { return view->getInnerContainerPosition().x; }

    // Moves the finger by (dx, dy) in `steps` equal moves, one frame apart.
    static void dragBy(Finger& finger, Vec2 from, float dx, float dy, int steps) {
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            finger.move(from.x + dx * i / steps, from.y + dy * i / steps);
        }
    }

    // A slow drag: the finger rests before it lifts, so nothing carries on.
    void slowDrag(float dx, float dy) {
        Finger finger;
        finger.down(200, 250);
        dragBy(finger, {200, 250}, dx, dy, 10);
        frames(12);
        finger.up();
    }

    // A fling: the finger lifts while moving at 60 * (d / steps) points a second.
    void fling(float dx, float dy, int steps = 5) {
        Finger finger;
        finger.down(200, 250);
        dragBy(finger, {200, 250}, dx, dy, steps);
        finger.up();
    }

    void listenBehind() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++reachedBehind;
            return false;
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 10);
    }

    ScrollView* view = nullptr;
    int reachedBehind = 0;
    engine::Scene* scene = nullptr;
};

TEST_F(ScrollViewTest, ANewViewShowsTheTopAndChildrenGoIntoTheContainer) {
    EXPECT_FLOAT_EQ(y(), -600.0f);
    auto* sprite = engine::Sprite::create();
    view->addChild(sprite);
    EXPECT_EQ(sprite->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildren(), std::vector<engine::Node*>{sprite});
    view->removeChild(sprite);
    EXPECT_EQ(view->getChildrenCount(), 0u);
    // Growing content extends downwards: the top stays in view.
    view->setInnerContainerSize({200, 1200});
    EXPECT_FLOAT_EQ(y(), -900.0f);
    // Content smaller than the view is taken as the view's size.
    view->setInnerContainerSize({50, 50});
    EXPECT_EQ(view->getInnerContainerSize(), engine::Size(200, 300));
    EXPECT_FLOAT_EQ(y(), 0.0f);
}

TEST_F(ScrollViewTest, DragsMoveTheContentOnlyAlongTheViewsDirections) {
    struct Case {
        Direction direction;
        Vec2 finger;
        Vec2 moved;
    };
    const std::vector<Case> cases = {
        {Direction::VERTICAL, {40, 100}, {0, 100}},
        {Direction::HORIZONTAL, {-40, 100}, {-40, 0}},
        {Direction::BOTH, {-40, 100}, {-40, 100}},
        {Direction::NONE, {-40, 100}, {0, 0}},
    };
    view->setInnerContainerSize({600, 900});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        view->setDirection(c.direction);
        view->jumpToTop();
        view->jumpToLeft();
        const Vec2 before = view->getInnerContainerPosition();
        slowDrag(c.finger.x, c.finger.y);
        frames(30);
        EXPECT_EQ(view->getInnerContainerPosition() - before, c.moved);
    }
}

TEST_F(ScrollViewTest, AFlingCarriesOnAndSlowsToAStopInsideTheContent) {
    fling(0, 100); // 1200 points a second at release
    const float released = y();
    EXPECT_FLOAT_EQ(released, -500.0f);
    frames(1);
    EXPECT_TRUE(view->isScrolling());
    frames(120);
    EXPECT_FALSE(view->isScrolling());
    // About speed times the 0.35 s time constant further on, short of the bottom.
    EXPECT_GT(y(), released + 300.0f);
    EXPECT_LT(y(), 0.0f);

    view->setInertiaScrollEnabled(false);
    view->jumpToTop();
    fling(0, 100);
    frames(60);
    EXPECT_FLOAT_EQ(y(), -500.0f);
}

TEST_F(ScrollViewTest, ADragPastAnEdgeStretchesAndReturnsWhenReleased) {
    Finger finger;
    finger.down(200, 250);
    dragBy(finger, {200, 250}, 0, -100, 10); // pulls the top of the content down
    EXPECT_LT(y(), -600.0f);
    EXPECT_GT(y(), -700.0f); // less than the finger
    frames(12);
    finger.up();
    frames(20); // the return takes 0.3 s
    EXPECT_FLOAT_EQ(y(), -600.0f);
    EXPECT_FALSE(view->isScrolling());

    view->setBounceEnabled(false);
    finger.down(200, 250);
    dragBy(finger, {200, 250}, 0, -100, 10);
    EXPECT_FLOAT_EQ(y(), -600.0f);
    // Coming back the other way moves the content at once.
    dragBy(finger, {200, 150}, 0, 30, 3);
    EXPECT_FLOAT_EQ(y(), -570.0f);
    finger.up();
}

TEST_F(ScrollViewTest, AFlingIntoAnEdgeOvershootsWithBounceAndStopsAtItWithout) {
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce);
        view->setBounceEnabled(bounce);
        view->setInnerContainerSize({200, 400}); // 100 to scroll
        view->jumpToTop();
        fling(0, 60, 2); // 1800 points a second, from 40 short of the edge
        float furthest = y();
        for (int i = 0; i < 60; ++i) {
            frames(1);
            furthest = std::max(furthest, y());
        }
        EXPECT_EQ(furthest > 0.0f, bounce);
        EXPECT_FLOAT_EQ(y(), 0.0f);
        EXPECT_FALSE(view->isScrolling());
    }
}

TEST_F(ScrollViewTest, ADragLostWhileHiddenEndsAndTheViewScrollsAgain) {
    Finger finger;
    finger.down(200, 250);
    dragBy(finger, {200, 250}, 0, 50, 5);
    view->setVisible(false);
    finger.up(); // never reaches the hidden view
    view->setVisible(true);
    frames(1);
    EXPECT_FALSE(view->isScrolling());
    const float before = y();
    slowDrag(0, 40);
    EXPECT_FLOAT_EQ(y(), before + 40.0f);
}

TEST_F(ScrollViewTest, TimedScrollsReachTheirTargetLinearlyOrEasedOut) {
    view->scrollToBottom(1.0f, false);
    frames(30);
    EXPECT_NEAR(y(), -300.0f, 1.0f);
    frames(31);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    view->scrollToTop(1.0f, true);
    frames(30);
    EXPECT_LT(y(), -450.0f); // eased out: most of the way at half time
    // A finger catches a moving view.
    Finger finger;
    finger.down(200, 250);
    const float caught = y();
    frames(10);
    EXPECT_FLOAT_EQ(y(), caught);
    finger.up();
    view->scrollToPercentVertical(50.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(y(), -300.0f);
}

class ScrollViewChildTest : public ScrollViewTest {
protected:
    void SetUp() override {
        ScrollViewTest::SetUp();
        // Centred at (100, 850) of the content: (200, 350) on screen.
        button = engine::ui::Button::create("tile.png");
        button->setPosition(100, 850);
        view->addChild(button);
        journalTouches(button, journal);
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        frames(1);
    }

    engine::ui::Button* button = nullptr;
    std::vector<std::string> journal;
    int clicks = 0;
};

TEST_F(ScrollViewChildTest, ADragFromAButtonScrollsOnceItPassesTheSlopAndCancelsThePress) {
    Finger finger;
    finger.down(200, 350);
    dragBy(finger, {200, 350}, 0, 6, 2); // within 8 points: still a tap
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_FLOAT_EQ(y(), -600.0f);
    finger.up();
    EXPECT_EQ(clicks, 1);

    journal.clear();
    finger.down(200, 350);
    dragBy(finger, {200, 350}, 0, 50, 5);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FLOAT_EQ(y(), -550.0f);
    // Back over the button it stays off: the view has the touch.
    dragBy(finger, {200, 400}, 0, -50, 5);
    EXPECT_FALSE(button->isHighlighted());
    frames(12);
    finger.up();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal.front(), "began");
    EXPECT_EQ(journal.back(), "canceled");
    // A sideways drag does not scroll a vertical view, so the tap survives it.
    finger.down(200, 350);
    dragBy(finger, {200, 350}, 30, 0, 3);
    finger.up();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollViewChildTest, ThePartOfAWidgetOutsideTheViewTakesNoTouches) {
    listenBehind();
    // Centred at content y 610, 110 on screen: it spans 80..140 across the view's bottom (100).
    auto* low = engine::ui::Button::create("tile.png");
    low->setPosition(100, 610);
    view->addChild(low);
    int lowClicks = 0;
    low->addClickEventListener([&](engine::Ref*) { ++lowClicks; });
    frames(1);
    Finger finger;
    finger.down(200, 90); // on the button, below the view
    finger.up();
    EXPECT_EQ(lowClicks, 0);
    EXPECT_EQ(reachedBehind, 1);
    finger.down(200, 120); // on the button, in the view
    finger.up();
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(ScrollViewChildTest, ContentIsClippedToTheViewOnScreen) {
    struct Case {
        engine::Size frame;
        engine::Size design;
        std::vector<int> box; // x, y, width, height in pixels
    };
    const std::vector<Case> cases = {
        {{1280, 720}, {1280, 720}, {100, 100, 200, 300}},
        {{1920, 1080}, {1280, 720}, {150, 150, 300, 450}},
    };
    auto* outside =
        engine::Sprite::createWithTexture(engine::Renderer::getInstance()->getWhiteTexture());
    outside->setPosition(800, 600);
    scene->addChild(outside);
    for (const Case& c : cases) {
        director()->setFrameSize(c.frame.width, c.frame.height);
        director()->setDesignResolutionSize(c.design.width, c.design.height);
        device_->setDefaultTargetSize(static_cast<int>(c.frame.width),
                                      static_cast<int>(c.frame.height));
        drawnTextures();
        const auto& calls = device_->getDrawCalls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].owner, button->getRendererNormal());
        EXPECT_TRUE(calls[0].scissor);
        EXPECT_EQ(std::vector<int>(calls[0].scissorBox, calls[0].scissorBox + 4), c.box);
        EXPECT_FALSE(calls[1].scissor); // the sprite beside the view
    }
}

TEST_F(ScrollViewTest, TouchesOnTheViewAreSwallowedUnlessItPassesThemOn) {
    listenBehind();
    Finger finger;
    finger.down(200, 250);
    finger.up();
    EXPECT_EQ(reachedBehind, 0);
    view->setSwallowTouches(false);
    finger.down(200, 250);
    dragBy(finger, {200, 250}, 0, 40, 4);
    finger.up();
    EXPECT_EQ(reachedBehind, 1);
    EXPECT_GT(y(), -600.0f); // and it still scrolls
}

TEST_F(ScrollViewTest, TheScrollBarShowsWhereTheViewIsAndHidesWhenStill) {
    view->setScrollBarPositionFromCorner({2, 2});
    view->setScrollBarWidth(4);
    view->setScrollBarColor({51, 34, 18});
    engine::ui::ScrollBar* bar = view->getVerticalScrollBar();
    EXPECT_FALSE(view->getHorizontalScrollBar()->isVisible());
    EXPECT_EQ(bar->getBarColor(), engine::Color3B(51, 34, 18));
    Finger finger;
    finger.down(200, 250);
    frames(1);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_GT(bar->getShownOpacity(), 0);
    // A third of the content is in view: a third of the 296-point track, at its top.
    engine::Rect rect = bar->getBarRect();
    EXPECT_NEAR(rect.size.height, 296.0f / 3.0f, 0.01f);
    EXPECT_FLOAT_EQ(rect.size.width, 4.0f);
    EXPECT_NEAR(rect.getMaxY(), 298.0f, 0.01f);
    EXPECT_FLOAT_EQ(rect.getMidX(), 198.0f);
    finger.up();
    view->jumpToBottom();
    frames(1);
    EXPECT_NEAR(bar->getBarRect().getMinY(), 2.0f, 0.01f);
    frames(30);
    EXPECT_EQ(bar->getShownOpacity(), 0);
    // Everything in view: no bar.
    view->setInnerContainerSize({200, 300});
    frames(1);
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
