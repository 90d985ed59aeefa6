/*
 * Lines up item widgets in a column or row inside a scroll view's inner container and sizes that
 * container to fit them. items_ keeps a reference to each item in list order, and this order, not
 * the z-order, decides the positions. An insertion lists the widget first and then adds it to the
 * container; removing one child takes it out of the container first and then drops entries whose
 * parent has changed. These changes only request an arrangement, which doLayout() carries out
 * later.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/ui/LayoutArrangement.h"

namespace engine::ui {

ListView* ListView::create() {
    return createObjectWith(new ListView(), [&](ListView& object) { return object.init(); });
}

bool ListView::init() {
    if (!ScrollView::init()) {
        return false;
    }
    ScrollView::setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setDirection(Direction direction) {
    if (direction != Direction::VERTICAL && direction != Direction::HORIZONTAL) {
        log("ERROR ListView: a list scrolls vertically or horizontally; direction unchanged");
        return;
    }
    ScrollView::setDirection(direction);
    requestDoLayout();
}

// --- Items ------------------------------------------------------------------------------------

bool ListView::insertItem(Widget* item, size_t index) {
    if (item == nullptr || item->getParent() != nullptr) {
        log("ERROR ListView: an item must be a widget without a parent");
        return false;
    }
    // Cleaning up first makes the index count only items still present. It must not happen again
    // before the caller adds the new item to the container: until then its parent does not match
    // and the entry would be dropped.
    forgetRemovedItems();
    // An index past the end appends: 99 in a list of three becomes 3.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<ptrdiff_t>(index), RefPtr<Widget>(item));
    requestDoLayout();
    return true;
}

void ListView::pushBackCustomItem(Widget* item) {
    // The size may still count items taken out directly; insertItem() drops those and then clamps
    // the index to the end.
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(Widget* item, size_t index) {
    if (insertItem(item, index)) {
        // Goes straight to the base class, because this class's addChild() would list the item a
        // second time.
        ScrollView::addChild(item, item->getLocalZOrder(), item->getTag());
    }
}

void ListView::removeItem(size_t index) {
    forgetRemovedItems();
    if (index < items_.size()) {
        // Held until it is out of the tree, so removeChild finds it in the list.
        const RefPtr<Widget> item = items_[index];
        removeChild(item.get(), true);
    }
}

void ListView::removeLastItem() {
    forgetRemovedItems();
    if (!items_.empty()) {
        removeItem(items_.size() - 1);
    }
}

void ListView::removeAllItems() {
    forgetRemovedItems();
    // Loops over a copy, because each removeChild() erases from items_. Children that are not
    // items stay.
    const std::vector<RefPtr<Widget>> items = items_;
    for (const RefPtr<Widget>& item : items) {
        removeChild(item.get(), true);
    }
}

Widget* ListView::getItem(size_t index) const {
    const std::vector<Widget*> items = getItems();
    return index < items.size() ? items[index] : nullptr;
}

// Skips items that have left the container without erasing them. The indices therefore match those
// removeItem() uses after its cleanup.
std::vector<Widget*> ListView::getItems() const {
    return arrangedWidgets();
}

// Gives -1 for null and for a widget that is not in the list.
ssize_t ListView::getIndex(const Widget* item) const {
    const std::vector<Widget*> items = getItems();
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : it - items.begin();
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    requestDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    requestDoLayout();
}

void ListView::forgetRemovedItems() {
    // An item taken out of the container directly (removeFromParent) leaves the list too.
    Layout* container = getInnerContainer();
    items_.erase(
        std::remove_if(items_.begin(), items_.end(),
                       [&](const RefPtr<Widget>& item) { return item->getParent() != container; }),
        items_.end());
}

std::vector<Widget*> ListView::arrangedWidgets() const {
    std::vector<Widget*> items;
    items.reserve(items_.size());
    for (const RefPtr<Widget>& item : items_) {
        // Items being added are not in the container yet.
        if (item->getParent() == getInnerContainer()) {
            items.push_back(item.get());
        }
    }
    return items;
}

// --- Children ---------------------------------------------------------------------------------

void ListView::addChild(Node* child, int localZOrder, int tag) {
    auto* widget = dynamic_cast<Widget*>(child);
    // A widget that insertItem() refuses is not added at all. Other nodes are passed on unlisted,
    // so doLayout() does not move them.
    if (widget == nullptr || insertItem(widget, items_.size())) {
        ScrollView::addChild(child, localZOrder, tag);
    }
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    auto* widget = dynamic_cast<Widget*>(child);
    if (widget == nullptr || insertItem(widget, items_.size())) {
        ScrollView::addChild(child, localZOrder, name);
    }
}

void ListView::removeChild(Node* child, bool cleanup) {
    // The base call must come first, since forgetRemovedItems() recognises a removed item by its
    // changed parent.
    ScrollView::removeChild(child, cleanup);
    forgetRemovedItems();
    requestDoLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    items_.clear();
    requestDoLayout();
}

// --- Arranging --------------------------------------------------------------------------------

void ListView::doLayout() {
    forgetRemovedItems();
    const bool vertical = getDirection() == Direction::VERTICAL;
    const std::vector<Widget*> widgets = arrangedWidgets();
    std::vector<LayoutItem> items;
    items.reserve(widgets.size());
    for (size_t i = 0; i < widgets.size(); ++i) {
        const Widget* widget = widgets[i];
        LayoutItem item;
        item.size = Size(widget->getContentSize().width * std::fabs(widget->getScaleX()),
                         widget->getContentSize().height * std::fabs(widget->getScaleY()));
        item.anchor = widget->getAnchorPoint();
        if (const LinearLayoutParameter* own = widget->getLinearLayoutParameter()) {
            item.linear = *own;
        }
        // item.linear is a copy, so the list's gravity and spacing leave the widget's own
        // parameters alone and do not add up over repeated arrangements.
        if (item.linear.gravity == Gravity::NONE) {
            item.linear.gravity = gravity_;
        }
        // The first item gets no gap. Three items 40 high with a spacing of 10 and no margins of
        // their own have an extent of 140, and in a container of that height their corners are at
        // 100, 50 and 0.
        if (i > 0) {
            (vertical ? item.linear.margin.top : item.linear.margin.left) += itemsMargin_;
        }
        items.push_back(item);
    }
    const Size& view = getContentSize();
    const float extent = linearExtent(vertical, items);
    setInnerContainerSize(vertical ? Size(view.width, extent) : Size(extent, view.height));
    // Uses the size the scroll view reports, not the one just requested, so a column starts at the
    // container's actual top edge.
    arrangeLinear(vertical, getInnerContainerSize(), items);
    for (size_t i = 0; i < widgets.size(); ++i) {
        widgets[i]->setPosition(items[i].position);
    }
}

} // namespace engine::ui
