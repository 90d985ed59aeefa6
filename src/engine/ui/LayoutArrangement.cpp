/*
 * Computes where a layout's widgets go, working on plain items without touching a widget. Each box
 * is placed by its lower-left corner, with y growing upwards, and placeCorner() turns that corner
 * into the anchored position. Rows and columns move a cursor through the items in order. Relative
 * layouts first place the items that depend on the container alone, then, round by round, those
 * beside an already placed sibling. Nothing is clamped or wrapped, so items may reach past the
 * container.
 */
#include "engine/ui/LayoutArrangement.h"

#include <cstddef>

#include "engine/base/log/Log.h"

namespace engine::ui {
namespace {

using Gravity = LinearLayoutParameter::Gravity;
using Align = RelativeLayoutParameter::Align;

// Lower-left corner of an item's box, and back to its anchored position.
Vec2 cornerOf(const LayoutItem& item) {
    return {item.position.x - item.anchor.x * item.size.width,
            item.position.y - item.anchor.y * item.size.height};
}

// The inverse of cornerOf(): a 100 x 40 box with anchor (0.5, 0.5) and its corner at (10, 20) gets
// position (60, 40).
void placeCorner(LayoutItem& item, float x, float y) {
    item.position = {x + item.anchor.x * item.size.width, y + item.anchor.y * item.size.height};
}

// In a row 100 high, an item 40 high with top margin 10 and bottom margin 0 gets y 50 for TOP, 30
// - 10 = 20 for CENTER_VERTICAL and 0 for BOTTOM. Gravities meant for columns reach the default
// and count as top.
float crossInRow(const LayoutItem& item, float height) {
    const Margin& m = item.linear.margin;
    switch (item.linear.gravity) {
    case Gravity::BOTTOM:
        return m.bottom;
    case Gravity::CENTER_VERTICAL:
        return (height - item.size.height) / 2.0f + m.bottom - m.top;
    default:
        return height - item.size.height - m.top;
    }
}

// In a column 200 wide, an item 50 wide with right margin 10 and left margin 0 gets x 140 for
// RIGHT, 75 - 10 = 65 for CENTER_HORIZONTAL and 0 otherwise.
float crossInColumn(const LayoutItem& item, float width) {
    const Margin& m = item.linear.margin;
    switch (item.linear.gravity) {
    case Gravity::RIGHT:
        return width - item.size.width - m.right;
    case Gravity::CENTER_HORIZONTAL:
        return (width - item.size.width) / 2.0f + m.left - m.right;
    default:
        return m.left;
    }
}

// Relies on the declaration order of Align: values from ABOVE_LEFT on refer to a sibling, those
// before it do not. A new value must be declared on the matching side.
bool alignsToSibling(Align align) {
    return align >= Align::ABOVE_LEFT;
}

// The corner of an item aligned inside the container.
Vec2 parentCorner(const LayoutItem& item, const Size& container) {
    const Margin& m = item.relative.margin;
    const float w = item.size.width;
    const float h = item.size.height;
    const float left = m.left;
    // A centred item moves by the difference of its two margins, so equal margins cancel out.
    const float centreX = (container.width - w) / 2.0f + m.left - m.right;
    const float right = container.width - w - m.right;
    const float top = container.height - h - m.top;
    const float centreY = (container.height - h) / 2.0f + m.bottom - m.top;
    const float bottom = m.bottom;
    switch (item.relative.align) {
    case Align::PARENT_TOP_LEFT:
        return {left, top};
    case Align::PARENT_TOP_CENTER:
        return {centreX, top};
    case Align::PARENT_TOP_RIGHT:
        return {right, top};
    case Align::PARENT_LEFT_CENTER:
        return {left, centreY};
    case Align::CENTER_IN_PARENT:
        return {centreX, centreY};
    case Align::PARENT_RIGHT_CENTER:
        return {right, centreY};
    case Align::PARENT_BOTTOM_LEFT:
        return {left, bottom};
    case Align::PARENT_BOTTOM_CENTER:
        return {centreX, bottom};
    case Align::PARENT_BOTTOM_RIGHT:
        return {right, bottom};
    default:
        // Other alignments keep the item where it is. It still counts as placed, so siblings can
        // align to it.
        return cornerOf(item);
    }
}

// The corner of an item placed beside its sibling's box (corner `s`, size `ss`).
Vec2 siblingCorner(const LayoutItem& item, const Vec2& s, const Size& ss) {
    const Margin& m = item.relative.margin;
    const float w = item.size.width;
    const float h = item.size.height;
    const float alignLeft = s.x + m.left;
    // Centring on a sibling ignores the margins of that axis, unlike centring in the container.
    const float alignCentreX = s.x + (ss.width - w) / 2.0f;
    const float alignRight = s.x + ss.width - w - m.right;
    const float alignTop = s.y + ss.height - h - m.top;
    const float alignCentreY = s.y + (ss.height - h) / 2.0f;
    const float alignBottom = s.y + m.bottom;
    // The gap is the item's own margin on the side facing the sibling; the sibling's margins play
    // no part. With s = (100, 50), ss = 80 x 40 and a 20 x 20 item with bottom margin 5,
    // ABOVE_CENTER gives (130, 95).
    const float above = s.y + ss.height + m.bottom;
    const float below = s.y - h - m.top;
    const float leftOf = s.x - w - m.right;
    const float rightOf = s.x + ss.width + m.left;
    switch (item.relative.align) {
    case Align::ABOVE_LEFT:
        return {alignLeft, above};
    case Align::ABOVE_CENTER:
        return {alignCentreX, above};
    case Align::ABOVE_RIGHT:
        return {alignRight, above};
    case Align::BELOW_LEFT:
        return {alignLeft, below};
    case Align::BELOW_CENTER:
        return {alignCentreX, below};
    case Align::BELOW_RIGHT:
        return {alignRight, below};
    case Align::LEFT_OF_TOP:
        return {leftOf, alignTop};
    case Align::LEFT_OF_CENTER:
        return {leftOf, alignCentreY};
    case Align::LEFT_OF_BOTTOM:
        return {leftOf, alignBottom};
    case Align::RIGHT_OF_TOP:
        return {rightOf, alignTop};
    case Align::RIGHT_OF_CENTER:
        return {rightOf, alignCentreY};
    case Align::RIGHT_OF_BOTTOM:
        return {rightOf, alignBottom};
    default:
        return s;
    }
}

} // namespace

void arrangeLinear(bool vertical, const Size& container, std::vector<LayoutItem>& items) {
    float cursor = vertical ? container.height : 0.0f;
    for (LayoutItem& item : items) {
        const Margin& m = item.linear.margin;
        if (vertical) {
            // The height comes off before placing, because the corner is the lower one. In a
            // container 100 high, a first item 30 high with margins of 5 gets corner y 65 and
            // leaves the cursor at 60.
            cursor -= m.top + item.size.height;
            placeCorner(item, crossInColumn(item, container.width), cursor);
            cursor -= m.bottom;
        } else {
            // A row's corner is the left one, so here the width is added only after placing.
            cursor += m.left;
            placeCorner(item, cursor, crossInRow(item, container.height));
            cursor += item.size.width + m.right;
        }
    }
}

// Equals the distance the cursor travels in arrangeLinear(), so a container of this extent fits
// the items exactly; the two must change together. No items give 0.
float linearExtent(bool vertical, const std::vector<LayoutItem>& items) {
    float extent = 0.0f;
    for (const LayoutItem& item : items) {
        const Margin& m = item.linear.margin;
        extent +=
            vertical ? m.top + item.size.height + m.bottom : m.left + item.size.width + m.right;
    }
    return extent;
}

void arrangeRelative(const Size& container, std::vector<LayoutItem>& items) {
    // Marks items whose position is final; only these may serve as a reference for a sibling.
    std::vector<bool> done(items.size(), false);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!alignsToSibling(items[i].relative.align)) {
            const Vec2 corner = parentCorner(items[i], container);
            placeCorner(items[i], corner.x, corner.y);
            done[i] = true;
        }
    }
    // Each round places every item whose sibling is placed; a round that places nothing means
    // the rest cannot be placed.
    for (bool progress = true; progress;) {
        // With the list C, B, A, where C sits beside B and B beside A, the first round places B,
        // the second C, and the third places nothing and ends the loop. Circular references end it
        // too, since another round needs a new placement.
        progress = false;
        for (size_t i = 0; i < items.size(); ++i) {
            if (done[i]) {
                continue;
            }
            // Without this check an empty reference would match a placed sibling that has no name.
            if (items[i].relative.relativeTo.empty()) {
                continue;
            }
            for (size_t j = 0; j < items.size(); ++j) {
                // Names need not be unique: the first placed item in list order wins. An item that
                // names itself finds no match.
                if (j != i && done[j] && items[j].name == items[i].relative.relativeTo) {
                    const Vec2 corner = siblingCorner(items[i], cornerOf(items[j]), items[j].size);
                    placeCorner(items[i], corner.x, corner.y);
                    done[i] = true;
                    progress = true;
                    break;
                }
            }
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (!done[i]) {
            log("ERROR Layout: widget '%s' is aligned to '%s', which cannot be placed first",
                items[i].name.c_str(), items[i].relative.relativeTo.c_str());
        }
    }
}

} // namespace engine::ui
