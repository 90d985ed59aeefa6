#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/math/Rect.h"
#include "engine/render/pipeline/CustomCommand.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// A widget that holds and places other widgets inside its content size.
///
/// Types: ABSOLUTE (children stay where they are put), HORIZONTAL (a row from the left),
/// VERTICAL (a column from the top), RELATIVE (against the layout's edges or beside siblings);
/// see LinearLayoutParameter and RelativeLayoutParameter. Only widget children are arranged;
/// other nodes (sprites, labels, drawings) keep their positions. A widget's box is its content
/// size times its scale.
///
/// Arranging happens before the layout is drawn, whenever a child was added or removed, the
/// layout's size or type changed, or a child's size, scale, anchor or parameters changed;
/// forceDoLayout() does it at once. Positions set by hand on arranged widgets hold until then.
///
/// Clipping (off by default): the children are drawn only inside the layout's content
/// rectangle (the renderer's clipping rectangle: a scissor box of the target, inside any
/// clipping around it), and a touch outside it reaches none of them. Clipping covers the
/// commands of global z-order equal to the layout's. The anchor is the lower-left corner.
class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };

    static Layout* create();
    using Widget::init;
    bool init() override;

    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return type_; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool isClippingChildren() const override { return clipping_; }

    /// Arranges the children before the next drawing.
    void requestDoLayout() { layoutDirty_ = true; }
    /// Arranges the children now if anything changed.
    void forceDoLayout();

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setContentSize(const Size& size) override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Layout() = default;
    ~Layout() override = default;

    /// Places the children by the layout type. Scrolling views override it.
    virtual void doLayout();
    /// The widgets this layout arranges and watches.
    virtual std::vector<Widget*> arrangedWidgets() const;

private:
    bool needsLayout() const;
    void rememberLayout();
    void visitClipped(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);

    Type type_ = Type::ABSOLUTE;
    bool clipping_ = false;
    bool layoutDirty_ = true;
    std::vector<std::pair<const Widget*, uint64_t>> arranged_;

    CustomCommand beginClip_;
    CustomCommand endClip_;
};

} // namespace engine::ui
