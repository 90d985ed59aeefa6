#pragma once

#include <vector>

#include "engine/base/scene/Node.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/Color4F.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/pipeline/Vertex.h"

namespace engine {

/// Shapes drawn in plain colour: dots, segments with round ends, lines, rectangles, triangles
/// and polygons, kept until clear(). Everything becomes triangles in the node's space, drawn
/// with the renderer's white texture in one triangles command (so drawing nodes batch with
/// each other). Polygons are filled as fans: they must be convex.
///
/// Colours are straight alpha; the node's displayed colour and opacity tint them.
class DrawNode : public Node {
public:
    /// `lineWidth` is the width of lines, rectangle outlines and polygon outlines (drawLine,
    /// drawRect, drawPoly), in the node's units.
    static DrawNode* create(float lineWidth = 1.0f);

    using Node::init;
    bool init(float lineWidth);

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    /// A band `2 * radius` wide from `from` to `to`, with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// A band of the line width with square ends.
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// The outline of the axis-aligned rectangle with these opposite corners.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    /// A filled convex polygon with an outline `borderWidth` wide centred on its edges (none
    /// when the width is 0 or the border colour transparent).
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, int count, const Color4F& color);
    /// Lines through the points, back to the first when `closed`.
    void drawPoly(const Vec2* vertices, int count, bool closed, const Color4F& color);
    /// Forgets every shape.
    void clear();

    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// Every triangle drawn so far, three vertices each, untinted.
    const std::vector<Vertex>& getVertices() const { return vertices_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    DrawNode() = default;
    ~DrawNode() override = default;

private:
    void triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void quad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4B& color);
    void disc(const Vec2& centre, float radius, float fromAngle, float sweep, const Color4B& color);
    void band(const Vec2& from, const Vec2& to, float halfWidth, const Color4B& color);

    float lineWidth_ = 1.0f;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::vector<Vertex> vertices_;
    std::vector<Vertex> tinted_;
    std::vector<uint16_t> indices_;
    std::vector<TrianglesCommand> commands_;
};

} // namespace engine
