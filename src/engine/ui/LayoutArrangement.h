#pragma once

#include <string>
#include <vector>

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/RelativeLayoutParameter.h"

namespace engine::ui {

/// One widget as a layout sees it: its box (content size times scale) and anchor, its
/// parameters, its node name, and its position in the layout (in: the current one; out: where
/// the arrangement puts it). Plain data.
struct LayoutItem {
    Size size;
    Vec2 anchor;
    LinearLayoutParameter linear;
    RelativeLayoutParameter relative;
    std::string name;
    Vec2 position;
};

/// Places the items one after another from the left (a row) or from the top (a column) of a
/// container of that size, by their linear parameters (see LinearLayoutParameter).
void arrangeLinear(bool vertical, const Size& container, std::vector<LayoutItem>& items);

/// Places the items by their relative parameters (see RelativeLayoutParameter). An item
/// aligned to a sibling is placed after it; a sibling name that is unknown, or alignments that
/// refer to each other in a circle, leave the items concerned where they are, logged.
void arrangeRelative(const Size& container, std::vector<LayoutItem>& items);

/// The extent of a row (sum of widths and horizontal margins) or of a column.
float linearExtent(bool vertical, const std::vector<LayoutItem>& items);

} // namespace engine::ui
