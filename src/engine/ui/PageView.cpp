/*
 * Lays pages side by side in the inner container and turns them by moving the horizontal axis to a
 * multiple of the view's width. pages_ holds a reference to each page and can lag behind the node
 * tree, so mutating methods first call forgetRemovedPages, while const ones go through getPages,
 * which filters by parent. current_ changes as soon as a turn is asked for, and the axis follows
 * it. A released drag ends in scrollToPage, and layout puts a resting axis back on the current
 * page.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"

namespace engine::ui {

PageView* PageView::create() {
    return createObjectWith(new PageView(), [&](PageView& object) { return object.init(); });
}

bool PageView::init() {
    if (!ScrollView::init()) {
        return false;
    }
    // The base method is called by name because the override in this class refuses or ignores a
    // direction and sets nothing.
    ScrollView::setDirection(Direction::HORIZONTAL);
    setInertiaScrollEnabled(false);
    setBounceEnabled(true);
    setScrollBarEnabled(false);
    return true;
}

void PageView::setDirection(Direction direction) {
    if (direction != Direction::HORIZONTAL) {
        log("ERROR PageView: pages turn horizontally; direction unchanged");
    }
}

// --- Pages ------------------------------------------------------------------------------------

void PageView::addPage(Layout* page) {
    // pages_.size() may still count pages that have left the container; insertPage limits the
    // index after dropping them, so the page lands last.
    insertPage(page, pages_.size());
}

void PageView::insertPage(Layout* page, size_t index) {
    if (page == nullptr || page->getParent() != nullptr) {
        log("ERROR PageView: a page must be a layout without a parent");
        return;
    }
    // Has to run before the insertion: the new page has no parent yet and would be dropped as a
    // removed one.
    forgetRemovedPages();
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + static_cast<ptrdiff_t>(index), RefPtr<Layout>(page));
    ScrollView::addChild(page, page->getLocalZOrder(), page->getTag());
    // The first page becomes current. Later, with page 2 in view, an insertion at 0, 1 or 2 makes
    // it page 3, while one at 3 leaves the index alone.
    if (current_ < 0) {
        current_ = 0;
    } else if (static_cast<int>(index) <= current_ && pages_.size() > 1) {
        // The page in view stays in view.
        ++current_;
    }
    requestDoLayout();
}

void PageView::removePage(Layout* page) {
    // Dropping stale entries first keeps the index found here valid in removePageAtIndex. A
    // pointer that is not in the list changes nothing.
    forgetRemovedPages();
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [&](const RefPtr<Layout>& p) { return p.get() == page; });
    if (it != pages_.end()) {
        removePageAtIndex(static_cast<size_t>(it - pages_.begin()));
    }
}

void PageView::removePageAtIndex(size_t index) {
    forgetRemovedPages();
    if (index >= pages_.size()) {
        return;
    }
    // This reference keeps the page alive until the end of the method, after the container and
    // pages_ have let go of it.
    const RefPtr<Layout> page = pages_[index];
    // With page 2 current, removing page 0 makes it page 1. Removing the current page keeps the
    // index, so the following page takes over; if it was the last, forgetRemovedPages brings the
    // index back by one.
    if (static_cast<int>(index) < current_) {
        --current_;
    }
    ScrollView::removeChild(page.get(), true);
    forgetRemovedPages();
}

void PageView::removeAllPages() {
    forgetRemovedPages();
    // Looping over a copy keeps the iteration valid should pages_ change during a removal.
    const std::vector<RefPtr<Layout>> pages = pages_;
    for (const RefPtr<Layout>& page : pages) {
        ScrollView::removeChild(page.get(), true);
    }
    forgetRemovedPages();
}

// A page counts as removed once its parent is not the inner container, however it left. The index
// is then brought into the remaining range, or set to -1 when no page is left.
void PageView::forgetRemovedPages() {
    Layout* container = getInnerContainer();
    const size_t before = pages_.size();
    pages_.erase(
        std::remove_if(pages_.begin(), pages_.end(),
                       [&](const RefPtr<Layout>& page) { return page->getParent() != container; }),
        pages_.end());
    if (pages_.size() != before) {
        current_ =
            pages_.empty() ? -1 : std::clamp(current_, 0, static_cast<int>(pages_.size()) - 1);
        requestDoLayout();
    }
}

std::vector<Layout*> PageView::getPages() const {
    std::vector<Layout*> pages;
    for (const RefPtr<Layout>& page : pages_) {
        if (page->getParent() == getInnerContainer()) {
            pages.push_back(page.get());
        }
    }
    return pages;
}

Layout* PageView::getPage(size_t index) const {
    const std::vector<Layout*> pages = getPages();
    return index < pages.size() ? pages[index] : nullptr;
}

std::vector<Widget*> PageView::arrangedWidgets() const {
    const std::vector<Layout*> pages = getPages();
    return {pages.begin(), pages.end()};
}

// --- Current page -----------------------------------------------------------------------------

int PageView::getCurrentPageIndex() const {
    // Clamped because current_ may be out of date: with page 2 of three current and that page just
    // taken out of the container, this gives 1.
    return getPages().empty() ? -1 : clampIndex(current_);
}

int PageView::clampIndex(int index) const {
    const int count = static_cast<int>(getPages().size());
    return count == 0 ? -1 : std::clamp(index, 0, count - 1);
}

float PageView::pagePosition(int index) const {
    // The content moves left to show later pages, hence the minus sign: page 2 in a view 320 wide
    // is at -640. An index of -1 counts as 0.
    return -static_cast<float>(std::max(index, 0)) * getContentSize().width;
}

void PageView::setCurrentPageIndex(int index) {
    // Layout comes first so that the container has the width for the present pages before the axis
    // is sent to one; jumpTo clamps to the axis bounds.
    forceDoLayout();
    if (getPages().empty()) {
        return;
    }
    current_ = clampIndex(index);
    axisX().jumpTo(pagePosition(current_));
    applyInnerPosition();
}

void PageView::scrollToPage(int index) {
    scrollToPage(index, PAGE_TURN_TIME);
}

void PageView::scrollToPage(int index, float time) {
    forceDoLayout();
    if (getPages().empty()) {
        return;
    }
    // Set before the move starts, so getCurrentPageIndex reports the target during the whole turn.
    current_ = clampIndex(index);
    axisX().scrollTo(pagePosition(current_), time, true);
    applyInnerPosition();
}

void PageView::setCustomScrollThreshold(float threshold) {
    // A negative threshold becomes 0, and setting a value also switches the custom threshold on.
    customThreshold_ = std::max(0.0f, threshold);
    useCustomThreshold_ = true;
}

float PageView::getScrollThreshold() const {
    return useCustomThreshold_ ? customThreshold_ : getContentSize().width / 2.0f;
}

// --- Layout and touches -----------------------------------------------------------------------

void PageView::doLayout() {
    forgetRemovedPages();
    const std::vector<Layout*> pages = getPages();
    const Size& view = getContentSize();
    setInnerContainerSize(Size(view.width * static_cast<float>(pages.size()), view.height));
    for (size_t i = 0; i < pages.size(); ++i) {
        Layout* page = pages[i];
        page->setContentSize(view);
        const Vec2& anchor = page->getAnchorPoint();
        // The position is that of the anchor point: page 1 with anchor x 0.5 in a view 320 wide
        // goes to 480 and so covers 320 to 640.
        page->setPosition(view.width * (static_cast<float>(i) + anchor.x), view.height * anchor.y);
    }
    // A moving axis is left alone, so a layout during a drag or a turn does not cut it short.
    if (!axisX().isMoving() && !pages.empty()) {
        axisX().jumpTo(pagePosition(clampIndex(current_)));
        applyInnerPosition();
    }
}

void PageView::handleRelease() {
    ScrollView::handleRelease();
    if (getPages().empty()) {
        return;
    }
    const int count = static_cast<int>(getPages().size());
    // Negative: dragged towards the next page.
    const float offset = axisX().getPosition() - pagePosition(current_);
    // In a view 320 wide with page 1 current, a release at -500 gives offset -180, beyond the
    // default 160, and turns to page 2. At exactly -160 the page stays. However long the drag, the
    // index changes by one at most.
    const float threshold = getScrollThreshold();
    if (offset < -threshold && current_ < count - 1) {
        ++current_;
    } else if (offset > threshold && current_ > 0) {
        --current_;
    }
    // Also runs when the index did not change, which is what snaps a short drag back.
    scrollToPage(current_);
}

} // namespace engine::ui
