#pragma once

#include "engine/ui/Margin.h"

namespace engine::ui {

/// How a horizontal or vertical layout places one widget. Plain data.
///
/// Along the layout's direction widgets follow one another in order, each margin before and
/// after it (left and right in a row, top and bottom in a column). Across it the gravity says
/// where the widget sits: in a row TOP (also NONE), CENTER_VERTICAL or BOTTOM, then moved down by
/// the top margin and up by the bottom margin where it faces that edge (both when centred); in
/// a column LEFT (also NONE), CENTER_HORIZONTAL or RIGHT likewise. A gravity of the other axis
/// counts as NONE.
struct LinearLayoutParameter {
    enum class Gravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };

    Gravity gravity = Gravity::NONE;
    Margin margin;

    LinearLayoutParameter() = default;
    explicit LinearLayoutParameter(Gravity g, const Margin& m = Margin()) : gravity(g), margin(m) {}
};

} // namespace engine::ui
