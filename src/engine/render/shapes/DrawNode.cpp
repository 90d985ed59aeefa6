/*
 * Turns shapes into coloured triangles that pile up in vertices_ until clear(). The public shape
 * methods reduce to band(), disc() and quad(), which all end in triangle(), the one place that
 * appends vertices. draw() leaves that list untouched: it tints a copy when needed and splits the
 * result into commands small enough for 16-bit indices.
 */
#include "engine/render/shapes/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
// Whole triangles per command: the renderer's indices are 16 bits.
constexpr size_t VERTICES_PER_COMMAND = 65535 / 3 * 3;

// Clamps before scaling, so out-of-range channels cannot wrap, and adds 0.5 to round to nearest:
// 0.5 becomes 128 and 1.0 becomes 255.
Color4B toBytes(const Color4F& c) {
    const auto byte = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Enough sides that a round end looks round at any size the game uses (24 keep a disc within
// about 1 % of its area).
int sidesFor(float radius) {
    // Radius 5 gives 24 sides, 20 gives 40 and 100 gives 64.
    return std::clamp(static_cast<int>(radius * 2.0f), 24, 64);
}

} // namespace

DrawNode* DrawNode::create(float lineWidth) {
    return createObjectWith(new DrawNode(), [&](DrawNode& node) { return node.init(lineWidth); });
}

bool DrawNode::init(float lineWidth) {
    if (!Node::init()) {
        return false;
    }
    lineWidth_ = lineWidth;
    return true;
}

void DrawNode::triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    for (const Vec2& p : {a, b, c}) {
        vertices_.push_back({{p.x, p.y, 0.0f}, color, {0.0f, 0.0f}});
    }
}

// The corners must follow each other around the outline, since the quad is split along the
// diagonal from a to c.
void DrawNode::quad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d,
                    const Color4B& color) {
    triangle(a, b, c, color);
    triangle(a, c, d, color);
}

void DrawNode::disc(const Vec2& centre, float radius, float fromAngle, float sweep,
                    const Color4B& color) {
    // The side count shrinks with the sweep: a half turn at radius 20 takes 20 of the full
    // circle's 40 sides. At least two are kept for very small sweeps.
    const int sides = std::max(2, static_cast<int>(sidesFor(radius) * sweep / (2 * PI)));
    Vec2 previous = centre + Vec2(std::cos(fromAngle), std::sin(fromAngle)) * radius;
    for (int i = 1; i <= sides; ++i) {
        // Each angle is worked out from i rather than by adding steps, so rounding errors do not
        // build up towards the end of the arc.
        const float angle = fromAngle + sweep * static_cast<float>(i) / static_cast<float>(sides);
        const Vec2 next = centre + Vec2(std::cos(angle), std::sin(angle)) * radius;
        triangle(centre, previous, next, color);
        previous = next;
    }
}

void DrawNode::band(const Vec2& from, const Vec2& to, float halfWidth, const Color4B& color) {
    const Vec2 d = to - from;
    const float length = std::hypot(d.x, d.y);
    // Nothing is added for a band without length or width; this also keeps the division below away
    // from zero.
    if (length <= 0.0f || halfWidth <= 0.0f) {
        return;
    }
    // n is the direction turned a quarter and scaled to halfWidth. From (0, 0) to (10, 0) with
    // halfWidth 2 it is (0, 2), so the corners are (0, 2), (0, -2), (10, -2) and (10, 2).
    const Vec2 n = Vec2(-d.y, d.x) * (halfWidth / length);
    quad(from + n, from - n, to - n, to + n, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (radius > 0.0f) {
        disc(position, radius, 0.0f, 2 * PI, toBytes(color));
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0.0f) {
        return;
    }
    const Color4B c = toBytes(color);
    const Vec2 d = to - from;
    // Two equal points have no direction and band() would add nothing, so the segment becomes a
    // full dot.
    if (d.x == 0.0f && d.y == 0.0f) {
        disc(from, radius, 0.0f, 2 * PI, c);
        return;
    }
    band(from, to, radius, c);
    // Half discs turned to face away from the segment at each end.
    const float angle = std::atan2(d.y, d.x);
    // For a segment along +x this arc runs from -90 to 90 degrees and the other from 90 to 270.
    // Each meets the band along its end edge without overlapping it, so translucent segments keep
    // an even colour.
    disc(to, radius, angle - PI / 2, PI, c);
    disc(from, radius, angle + PI / 2, PI, c);
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    band(origin, destination, lineWidth_ / 2.0f, toBytes(color));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // Listed around the outline, as drawPoly() joins neighbours in order.
    const Vec2 corners[4] = {
        origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPoly(corners, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    quad(origin, {destination.x, origin.y}, destination, {origin.x, destination.y}, toBytes(color));
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    triangle(p1, p2, p3, toBytes(color));
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
    if (vertices == nullptr || count < 3) {
        return;
    }
    const Color4B fill = toBytes(fillColor);
    if (fill.a > 0) {
        // A fan from the first vertex: four vertices give (0, 1, 2) and (0, 2, 3).
        for (int i = 1; i + 1 < count; ++i) {
            triangle(vertices[0], vertices[i], vertices[i + 1], fill);
        }
    }
    const Color4B border = toBytes(borderColor);
    if (borderWidth > 0.0f && border.a > 0) {
        const float half = borderWidth / 2.0f;
        for (int i = 0; i < count; ++i) {
            band(vertices[i], vertices[(i + 1) % count], half, border);
            // Round joins close the gaps the bands leave at the corners.
            disc(vertices[i], half, 0.0f, 2 * PI, border);
        }
    }
}

void DrawNode::drawSolidPoly(const Vec2* vertices, int count, const Color4F& color) {
    drawPolygon(vertices, count, color, 0.0f, Color4F(0, 0, 0, 0));
}

void DrawNode::drawPoly(const Vec2* vertices, int count, bool closed, const Color4F& color) {
    if (vertices == nullptr || count < 2) {
        return;
    }
    const Color4B c = toBytes(color);
    const float half = lineWidth_ / 2.0f;
    // Four points make four edges when closed and three when open; the modulo below leads the last
    // closed edge back to the first point.
    const int edges = closed ? count : count - 1;
    for (int i = 0; i < edges; ++i) {
        const Vec2& a = vertices[i];
        const Vec2& b = vertices[(i + 1) % count];
        // Each edge reaches half a line past its corners, so corners are square and closed.
        const Vec2 d = b - a;
        const float length = std::hypot(d.x, d.y);
        if (length <= 0.0f) {
            continue;
        }
        const Vec2 extend = d * (half / length);
        // The free ends of an open path are not extended. With line width 4, a closed edge from
        // (0, 0) to (10, 0) is drawn from x = -2 to 12.
        band(closed || i > 0 ? a - extend : a, closed || i + 1 < edges ? b + extend : b, half, c);
    }
}

void DrawNode::clear() {
    vertices_.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr || vertices_.empty()) {
        return;
    }
    Texture2D* white = renderer->getWhiteTexture();
    if (white == nullptr) {
        return;
    }
    const Color3B& tint = getDisplayedColor();
    const unsigned opacity = getDisplayedOpacity();
    const std::vector<Vertex>* source = &vertices_;
    // The tint goes into a copy, so vertices_ keeps the original colours and repeated draws do not
    // darken them further. Alpha 200 at opacity 128 becomes 100.
    if (!(tint == Color3B()) || opacity != 255) {
        tinted_ = vertices_;
        for (Vertex& v : tinted_) {
            v.color = {static_cast<uint8_t>(v.color.r * tint.r / 255),
                       static_cast<uint8_t>(v.color.g * tint.g / 255),
                       static_cast<uint8_t>(v.color.b * tint.b / 255),
                       static_cast<uint8_t>(v.color.a * opacity / 255)};
        }
        source = &tinted_;
    }
    const size_t chunk = std::min(vertices_.size(), VERTICES_PER_COMMAND);
    // The indices simply count up from 0 and the list only grows. Every command starts at its own
    // first vertex, so all of them can share these indices.
    if (indices_.size() < chunk) {
        const size_t from = indices_.size();
        indices_.resize(chunk);
        for (size_t i = from; i < chunk; ++i) {
            indices_[i] = static_cast<uint16_t>(i);
        }
    }
    // Rounds up: 70002 vertices need two commands, one of 65535 and one of 4467.
    const size_t commands = (vertices_.size() + VERTICES_PER_COMMAND - 1) / VERTICES_PER_COMMAND;
    // Sized before the loop, because the renderer is handed addresses of elements and a resize
    // between additions could move them.
    commands_.resize(commands);
    for (size_t c = 0; c < commands; ++c) {
        const size_t first = c * VERTICES_PER_COMMAND;
        const int count =
            static_cast<int>(std::min(VERTICES_PER_COMMAND, vertices_.size() - first));
        commands_[c].init(getGlobalZOrder(), white->getName(), nullptr, blend_,
                          {source->data() + first, indices_.data(), count, count}, transform,
                          flags);
        commands_[c].setOwner(this);
        renderer->addCommand(&commands_[c]);
    }
}

} // namespace engine
