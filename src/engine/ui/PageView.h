#pragma once

#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

/// Pages side by side, one in view at a time, turned by a horizontal drag or by scrollToPage.
/// Every page takes the view's size; page i stands at i view widths. No inertia; the first
/// and last pages bounce.
///
/// A drag released more than the turn threshold away from the current page's place turns one
/// page that way (when there is one); a shorter drag snaps back. Either way the view moves to
/// the page in PAGE_TURN_TIME, easing out. The threshold is half the view's width unless a
/// custom one is set.
///
/// The current page is the one the view shows or is moving to; -1 without pages. Removing pages
/// keeps it on the same page where it can, else on the nearest one left.
class PageView : public ScrollView {
public:
    static constexpr float PAGE_TURN_TIME = 0.3f;

    static PageView* create();
    using ScrollView::init;
    bool init() override;

    /// Pages scroll horizontally only; other directions are refused with a log line.
    void setDirection(Direction direction) override;

    /// A page must not have a parent; null is ignored.
    void addPage(Layout* page);
    /// An index past the end appends.
    void insertPage(Layout* page, size_t index);
    void removePage(Layout* page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    std::vector<Layout*> getPages() const;
    size_t getPageCount() const { return getPages().size(); }
    /// Null out of range.
    Layout* getPage(size_t index) const;

    int getCurrentPageIndex() const;
    /// Shows the page at once (the index is brought into range).
    void setCurrentPageIndex(int index);
    /// Moves to the page (the index is brought into range) in PAGE_TURN_TIME / `time`.
    void scrollToPage(int index);
    void scrollToPage(int index, float time);

    /// A drag longer than this turns the page.
    void setCustomScrollThreshold(float threshold);
    float getCustomScrollThreshold() const { return customThreshold_; }
    void setUsingCustomScrollThreshold(bool use) { useCustomThreshold_ = use; }
    bool isUsingCustomScrollThreshold() const { return useCustomThreshold_; }
    float getScrollThreshold() const;

protected:
    PageView() = default;
    ~PageView() override = default;
    void doLayout() override;
    std::vector<Widget*> arrangedWidgets() const override;
    void handleRelease() override;

private:
    void forgetRemovedPages();
    int clampIndex(int index) const;
    float pagePosition(int index) const;

    std::vector<RefPtr<Layout>> pages_;
    int current_ = -1;
    float customThreshold_ = 0.0f;
    bool useCustomThreshold_ = false;
};

} // namespace engine::ui
