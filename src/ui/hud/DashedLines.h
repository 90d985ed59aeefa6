#pragma once

#include "engine/base/math/Vec2.h"
#include "engine/render/shapes/DrawNode.h"

namespace tavelorn {

/// White dashed lines for the tutorial's hints: dashes 20 points long and 6 wide with round
/// ends, 20 points apart.
class DashedLines : public engine::DrawNode {
public:
    static constexpr float DASH = 20.0f;
    static constexpr float RADIUS = 3.0f;

    static DashedLines* create();

    /// Dashes from `from` toward `to`: one starting every 40 points while the start lies within
    /// the line, stopping at a start that is exactly `to`. The last dash may reach past `to`.
    void drawDashedLine(const engine::Vec2& from, const engine::Vec2& to);
    /// The four sides of the axis-aligned rectangle with these opposite corners.
    void drawDashedRect(const engine::Vec2& from, const engine::Vec2& to);

protected:
    DashedLines() = default;
    ~DashedLines() override = default;
};

} // namespace tavelorn
