/*
 * Arranges child widgets just before they are drawn and can clip them to its rectangle. Changes to
 * the layout only raise layoutDirty_; visit() calls forceDoLayout(), which runs doLayout() when
 * that flag is set or the widgets no longer match the snapshot in arranged_. doLayout() copies the
 * widgets into plain items, has their positions computed and writes these back. Subclasses can
 * replace the choice of widgets and the placing while the check for changes stays the same.
 */
#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/ui/LayoutArrangement.h"

namespace engine::ui {

Layout* Layout::create() {
    return createObjectWith(new Layout(), [&](Layout& object) { return object.init(); });
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.0f, 0.0f));
    return true;
}

void Layout::setLayoutType(Type type) {
    if (type != type_) {
        type_ = type;
        requestDoLayout();
    }
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    requestDoLayout();
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    requestDoLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    requestDoLayout();
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    requestDoLayout();
}

void Layout::setContentSize(const Size& size) {
    // Compared before the base call overwrites the old size. Setting the same size again requests
    // nothing.
    if (!(size == getContentSize())) {
        requestDoLayout();
    }
    Widget::setContentSize(size);
}

std::vector<Widget*> Layout::arrangedWidgets() const {
    std::vector<Widget*> widgets;
    for (Node* child : childrenInOrder()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            widgets.push_back(widget);
        }
    }
    return widgets;
}

// Changes made on a child itself do not raise layoutDirty_, so they are found here by comparing
// revisions with the snapshot. Going index by index also catches a changed order. The stored
// pointers are only compared, not followed, so an entry may outlive its widget.
bool Layout::needsLayout() const {
    if (layoutDirty_) {
        return true;
    }
    const std::vector<Widget*> widgets = arrangedWidgets();
    if (widgets.size() != arranged_.size()) {
        return true;
    }
    for (size_t i = 0; i < widgets.size(); ++i) {
        if (arranged_[i].first != widgets[i] ||
            arranged_[i].second != widgets[i]->getLayoutRevision()) {
            return true;
        }
    }
    return false;
}

// Must run after doLayout(): it records the revisions as the arrangement left them and clears
// requests raised while arranging, which would otherwise cause another pass at the next drawing.
void Layout::rememberLayout() {
    arranged_.clear();
    for (Widget* widget : arrangedWidgets()) {
        arranged_.emplace_back(widget, widget->getLayoutRevision());
    }
    layoutDirty_ = false;
}

void Layout::forceDoLayout() {
    if (needsLayout()) {
        doLayout();
        rememberLayout();
    }
}

void Layout::doLayout() {
    if (type_ == Type::ABSOLUTE) {
        return;
    }
    const std::vector<Widget*> widgets = arrangedWidgets();
    std::vector<LayoutItem> items;
    items.reserve(widgets.size());
    for (const Widget* widget : widgets) {
        LayoutItem item;
        // The absolute scale keeps the box of a mirrored widget positive: a width of 100 at scale
        // -0.5 takes up 50.
        item.size = Size(widget->getContentSize().width * std::fabs(widget->getScaleX()),
                         widget->getContentSize().height * std::fabs(widget->getScaleY()));
        item.anchor = widget->getAnchorPoint();
        if (const LinearLayoutParameter* linear = widget->getLinearLayoutParameter()) {
            item.linear = *linear;
        }
        if (const RelativeLayoutParameter* relative = widget->getRelativeLayoutParameter()) {
            item.relative = *relative;
        }
        item.name = widget->getName();
        item.position = widget->getPosition();
        items.push_back(std::move(item));
    }
    if (type_ == Type::RELATIVE) {
        arrangeRelative(getContentSize(), items);
    } else {
        arrangeLinear(type_ == Type::VERTICAL, getContentSize(), items);
    }
    // The arrange functions change positions but not the order, so index i still means the same
    // widget. An item that could not be placed gets its old position back.
    for (size_t i = 0; i < widgets.size(); ++i) {
        widgets[i]->setPosition(items[i].position);
    }
}

// --- Drawing ----------------------------------------------------------------------------------

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    // Comes before the children are visited, so they are drawn at their new positions. A hidden
    // layout has returned above and keeps its pending request until it is shown.
    forceDoLayout();
    if (clipping_ && renderer != nullptr) {
        visitClipped(renderer, parentTransform, parentFlags);
        return;
    }
    Widget::visit(renderer, parentTransform, parentFlags);
}

void Layout::visitClipped(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // The renderer turns the content rectangle into a scissor box of the target being drawn
    // (screen or render texture) when the command runs, inside any clipping around it.
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    const Rect region(Vec2(), getContentSize());
    // The push command, the children's commands and the pop command must be added in this order.
    // Both commands are members because the renderer receives their addresses and runs them later;
    // the callbacks copy the transform and region for the same reason.
    beginClip_.init(getGlobalZOrder(), transform, parentFlags);
    beginClip_.setOwner(this);
    beginClip_.setCallback(
        [renderer, transform, region] { renderer->pushClippingRectangle(transform, region); });
    renderer->addCommand(&beginClip_);
    // Gets the same arguments as unclipped drawing. The combined transform above serves only the
    // clipping rectangle.
    Widget::visit(renderer, parentTransform, parentFlags);
    endClip_.init(getGlobalZOrder(), transform, parentFlags);
    endClip_.setOwner(this);
    endClip_.setCallback([renderer] { renderer->popClippingRectangle(); });
    renderer->addCommand(&endClip_);
}

} // namespace engine::ui
