#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/CreateObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutArrangement.h"

namespace engine::ui {
namespace {

Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

void applyScissor(RenderDevice* device, bool enabled, const Rect& rect) {
    device->setScissor(enabled, static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                       static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
}

} // namespace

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
    for (size_t i = 0; i < widgets.size(); ++i) {
        widgets[i]->setPosition(items[i].position);
    }
}

// --- Drawing ----------------------------------------------------------------------------------

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    forceDoLayout();
    if (clipping_ && renderer != nullptr) {
        visitClipped(renderer, parentTransform, parentFlags);
        return;
    }
    clipActive_ = false;
    Widget::visit(renderer, parentTransform, parentFlags);
}

bool Layout::getActiveClipRect(Rect& rect) const {
    if (clipActive_) {
        rect = clipRect_;
    }
    return clipActive_;
}

bool Layout::enclosingClip(Rect& rect) const {
    for (Widget* ancestor = getWidgetParent(); ancestor != nullptr;
         ancestor = ancestor->getWidgetParent()) {
        if (ancestor->isClippingChildren()) {
            if (auto* layout = dynamic_cast<Layout*>(ancestor)) {
                return layout->getActiveClipRect(rect);
            }
        }
    }
    return false;
}

void Layout::visitClipped(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    Camera* camera = renderer->getVisitingCamera();
    // A camera outside the scene draws into a render texture, whose pixels the device does not
    // tell: its draws are left unclipped rather than cut at a wrong place.
    const bool onScreen =
        camera != nullptr && (camera == renderer->getDefaultCamera() || camera->isRunning());
    if (!onScreen) {
        clipActive_ = false;
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    RenderDevice* device = renderer->getDevice();
    int targetWidth = 0;
    int targetHeight = 0;
    device->getDefaultTargetSize(targetWidth, targetHeight);
    const Mat4 world = parentTransform * getNodeToParentTransform();
    const Mat4 viewProjection = renderer->getProjectionMatrix() * renderer->getViewMatrix();
    const Size& size = getContentSize();
    float minX = INFINITY;
    float minY = INFINITY;
    float maxX = -INFINITY;
    float maxY = -INFINITY;
    for (const Vec2& corner :
         {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
        const Vec3 ndc =
            viewProjection.transformPoint(world.transformPoint(Vec3(corner.x, corner.y, 0)));
        const float x = (ndc.x + 1.0f) / 2.0f * static_cast<float>(targetWidth);
        const float y = (ndc.y + 1.0f) / 2.0f * static_cast<float>(targetHeight);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // Whole pixels that the rectangle touches, so that nothing inside is cut.
    Rect rect(std::floor(minX + 0.01f), std::floor(minY + 0.01f), 0.0f, 0.0f);
    rect.size = Size(std::max(0.0f, std::ceil(maxX - 0.01f) - rect.origin.x),
                     std::max(0.0f, std::ceil(maxY - 0.01f) - rect.origin.y));
    Rect outer;
    const bool nested = enclosingClip(outer);
    if (nested) {
        rect = intersection(rect, outer);
    }
    clipActive_ = true;
    clipRect_ = rect;

    beginClip_.init(getGlobalZOrder());
    beginClip_.setOwner(this);
    beginClip_.setCallback([device, rect] { applyScissor(device, true, rect); });
    renderer->addCommand(&beginClip_);
    Widget::visit(renderer, parentTransform, parentFlags);
    endClip_.init(getGlobalZOrder());
    endClip_.setOwner(this);
    endClip_.setCallback([device, nested, outer] { applyScissor(device, nested, outer); });
    renderer->addCommand(&endClip_);
}

} // namespace engine::ui
