/*
 * Draws dashed lines and rectangles as separate short segments. drawDashedRect() is four calls of
 * drawDashedLine(), so the dash pattern starts afresh at each corner.
 */
#include "ui/hud/DashedLines.h"

#include <cmath>

#include "engine/base/objects/CreateObject.h"

namespace tavelorn {

DashedLines* DashedLines::create() {
    return engine::createObjectWith(new DashedLines(),
                                    [](DashedLines& node) { return node.init(1.0f); });
}

void DashedLines::drawDashedLine(const engine::Vec2& from, const engine::Vec2& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    // Equal end points give no direction, and the division below would be by zero.
    if (length <= 0.0f) {
        return;
    }
    const engine::Vec2 unit(dx / length, dy / length);
    const engine::Color4F white(1.0f, 1.0f, 1.0f, 1.0f);
    // A length of 100 allows k up to 2.5, so dashes start at 0, 40 and 80. For 90 the starts are
    // the same and the last dash ends 10 past the end.
    for (int k = 0; float(k) <= length / (2 * DASH); ++k) {
        const engine::Vec2 start(from.x + unit.x * 2 * DASH * float(k),
                                 from.y + unit.y * 2 * DASH * float(k));
        // At a length of 80 the third start falls on the end point itself; a dash there would lie
        // wholly outside the line.
        if (start.x == to.x && start.y == to.y) {
            break;
        }
        drawSegment(start, engine::Vec2(start.x + unit.x * DASH, start.y + unit.y * DASH), RADIUS,
                    white);
    }
}

void DashedLines::drawDashedRect(const engine::Vec2& from, const engine::Vec2& to) {
    const engine::Vec2 a(from.x, to.y);
    const engine::Vec2 b(to.x, from.y);
    drawDashedLine(from, a);
    drawDashedLine(a, to);
    drawDashedLine(to, b);
    drawDashedLine(b, from);
}

} // namespace tavelorn
