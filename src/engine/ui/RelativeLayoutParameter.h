#pragma once

#include <string>
#include <utility>

#include "engine/ui/Margin.h"

namespace engine::ui {

/// How a relative layout places one widget: against an edge or the centre of the layout, or
/// next to a sibling found by its node name. Plain data.
///
/// PARENT_* alignments put the widget's box at that edge (or centred) and keep it the margin
/// away from each edge it touches; a centred axis is shifted by the difference of its two
/// margins (left minus right, bottom minus top). The sibling alignments put the box beyond
/// the sibling's box on one side (ABOVE, BELOW, LEFT_OF, RIGHT_OF), the margin facing the
/// sibling as the gap, with its edges lined up with the sibling's as the second word says
/// (LEFT, CENTER or RIGHT edges for above and below, TOP, CENTER or BOTTOM for left and right),
/// keeping the margin of a lined-up edge. NONE leaves the widget where it is.
struct RelativeLayoutParameter {
    enum class Align {
        NONE,
        PARENT_TOP_LEFT,
        PARENT_TOP_CENTER,
        PARENT_TOP_RIGHT,
        PARENT_LEFT_CENTER,
        CENTER_IN_PARENT,
        PARENT_RIGHT_CENTER,
        PARENT_BOTTOM_LEFT,
        PARENT_BOTTOM_CENTER,
        PARENT_BOTTOM_RIGHT,
        ABOVE_LEFT,
        ABOVE_CENTER,
        ABOVE_RIGHT,
        BELOW_LEFT,
        BELOW_CENTER,
        BELOW_RIGHT,
        LEFT_OF_TOP,
        LEFT_OF_CENTER,
        LEFT_OF_BOTTOM,
        RIGHT_OF_TOP,
        RIGHT_OF_CENTER,
        RIGHT_OF_BOTTOM
    };

    Align align = Align::NONE;
    /// The sibling's node name, for the sibling alignments.
    std::string relativeTo;
    Margin margin;

    RelativeLayoutParameter() = default;
    explicit RelativeLayoutParameter(Align a, const Margin& m = Margin(), std::string sibling = {})
        : align(a), relativeTo(std::move(sibling)), margin(m) {}
};

} // namespace engine::ui
