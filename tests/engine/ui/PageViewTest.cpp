/*
 * Checks how a page view sizes its pages, turns them by finger or by call, and keeps its current
 * index valid as pages come and go. The index changes as soon as a turn is decided, while the
 * container needs frames to slide there. The tests therefore read the index at once and the
 * container's x only after enough frames. At rest on page n, x is -600 * n.
 */
#include "engine/ui/PageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "support/Finger.h"
#include "support/SceneFixture.h"

namespace {

using engine::ui::Layout;
using engine::ui::PageView;
using testsupport::Finger;

// Three pages of 600 x 400 in a view at the origin, turning past 100 points.
class PageViewTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = runScene();
        addFrame("buy.png", 100, 60);
        pages = PageView::create();
        pages->setContentSize({600, 400});
        pages->setCustomScrollThreshold(100);
        scene->addChild(pages);
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create();
            page->setContentSize({10, 10}); // takes the view's size
            pages->addPage(page);
        }
        // One frame lays the pages out, so each test starts with them in place.
        frames(1);
    }

    // Falls below zero as later pages come into view.
    float x() const { return pages->getInnerContainerPosition().x; }

    // Drags from the middle of the view in ten equal moves, a frame before each. The finger lifts
    // straight after the last move, and no frame runs after that, so callers can check the index
    // at release before the turn has moved on.
    void drag(float dx) {
        Finger finger;
        finger.down(300, 200);
        for (int i = 1; i <= 10; ++i) {
            frames(1);
            finger.move(300 + dx * i / 10, 200);
        }
        finger.up();
    }

    PageView* pages = nullptr;
    engine::Scene* scene = nullptr;
};

TEST_F(PageViewTest, PagesTakeTheViewsSizeSideBySide) {
    ASSERT_EQ(pages->getPageCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pages->getPage(i)->getContentSize(), engine::Size(600, 400));
        EXPECT_FLOAT_EQ(pages->getPage(i)->getPositionX(), 600.0f * static_cast<float>(i));
    }
    EXPECT_EQ(pages->getInnerContainerSize(), engine::Size(1800, 400));
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

// A leftward drag (negative) leads to the next page, a rightward one to the page before. On the
// first and last page a drag outwards has nowhere to go and snaps back.
TEST_F(PageViewTest, ADragPastTheThresholdTurnsOnePageAndAShorterOneSnapsBack) {
    struct Case {
        int from;
        float drag;
        int to;
    };
    const std::vector<Case> cases = {
        {1, -150, 2}, {1, -90, 1},  {1, 150, 0},  {1, 90, 1},
        {0, 150, 0},  {2, -150, 2}, {0, -590, 1}, // never more than one page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.drag);
        pages->setCurrentPageIndex(c.from);
        drag(c.drag);
        EXPECT_EQ(pages->getCurrentPageIndex(), c.to); // decided at release
        // 20 frames at 60 a second are 0.33 s, just past the end of the turn.
        frames(20);                                    // the turn takes 0.3 s
        EXPECT_FLOAT_EQ(x(), -600.0f * static_cast<float>(c.to));
        EXPECT_FALSE(pages->isScrolling());
    }
    // Without a custom threshold, half the width.
    pages->setUsingCustomScrollThreshold(false);
    // Half the width is 300: a drag of 250 falls short and one of 310 turns the page. The frames
    // between them let the snap back finish, so the second drag starts from rest.
    pages->setCurrentPageIndex(0);
    drag(-250);
    frames(20);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    drag(-310);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
}

TEST_F(PageViewTest, ScrollToPageKeepsTheIndexInRangeAndCountsAtOnce) {
    pages->scrollToPage(5);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    // No frame has run since the last call, so this steps back from the target page 2, not from
    // the page still in view.
    pages->scrollToPage(pages->getCurrentPageIndex() - 1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    frames(20);
    EXPECT_FLOAT_EQ(x(), -600.0f);
    pages->scrollToPage(-1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    frames(20);
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(PageViewTest, RemovingPagesKeepsTheCurrentPageWherePossible) {
    Layout* last = pages->getPage(2);
    pages->setCurrentPageIndex(2);
    // The current page is kept, not its number: it moves from index 2 to 1, and the container
    // follows from -1200 to -600.
    pages->removePageAtIndex(0);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(pages->getPage(1), last);
    frames(1);
    EXPECT_FLOAT_EQ(x(), -600.0f);
    EXPECT_FLOAT_EQ(last->getPositionX(), 600.0f);
    // The page in view goes: the one before it comes into view.
    pages->removePage(last);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    pages->removeAllPages();
    // With no pages left the index is -1, which is not a valid page.
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
    pages->scrollToPage(1); // nothing to scroll to
    frames(1);
    EXPECT_EQ(pages->getPageCount(), 0u);
    // A page added to an empty view is current.
    pages->addPage(Layout::create());
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

// The five moves add up to -150, past the threshold of 100. The lift happens while the view is
// hidden, yet the view must not stay stuck between two pages.
TEST_F(PageViewTest, ADragLostWhileHiddenStillEndsOnAPage) {
    Finger finger;
    finger.down(300, 200);
    for (int i = 1; i <= 5; ++i) {
        frames(1);
        finger.move(300 - 30.0f * i, 200);
    }
    pages->setVisible(false);
    finger.up();
    pages->setVisible(true);
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(x(), -600.0f);
}

TEST_F(PageViewTest, AButtonOnAPageLosesItsPressWhenTheDragTurnsThePage) {
    auto* buy = engine::ui::Button::create("buy.png");
    // The button sits where drag() puts its finger down, so the same touch first presses it and
    // then turns the page.
    buy->setPosition(300, 200);
    pages->getPage(0)->addChild(buy);
    std::vector<std::string> journal;
    journalTouches(buy, journal);
    frames(1);
    drag(-150);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(journal.back(), "canceled");
    // A tap on it still buys.
    pages->setCurrentPageIndex(0);
    // Brings the first page, and the button with it, back under the finger before the tap.
    frames(1);
    journal.clear();
    Finger finger;
    finger.down(300, 200);
    finger.up();
    EXPECT_EQ(journal, (std::vector<std::string>{"began", "ended"}));
}

} // namespace
