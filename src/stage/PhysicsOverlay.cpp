/*
 * Draws the physics world's shapes, joints and centres of mass as a debug view. Each frame update
 * calls redraw, which empties the shapes node and asks the world to draw itself; Box2D then calls
 * back the Draw methods, which fill that node again. The world holds a raw pointer to this overlay
 * from init until detachWorld, so if the world is to be deleted first, detachWorld must be called
 * before that.
 */
#include "stage/PhysicsOverlay.h"

#include <box2d/b2_world.h>

#include <cmath>
#include <vector>

#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Color4F.h"
#include "engine/render/shapes/DrawNode.h"

namespace tavelorn {

namespace {

constexpr float fill_alpha = 0.15f;
constexpr float axis_length = 0.5f;
constexpr float two_pi = 6.28318530717959f;

// Box2D's own alpha is dropped: fills pass 0.15 so that what lies behind shows through, lines and
// dots pass 1.
engine::Color4F colorOf(const b2Color& color, float alpha) {
    return engine::Color4F(color.r, color.g, color.b, alpha);
}

// Nothing is scaled here, so the drawing lines up with the bodies only where the node's units and
// origin are those of the world.
engine::Vec2 toVec(const b2Vec2& v) {
    return engine::Vec2(v.x, v.y);
}

} // namespace

PhysicsOverlay* PhysicsOverlay::create(b2World* world) {
    return engine::createObjectWith(new PhysicsOverlay(),
                                    [&](PhysicsOverlay& o) { return o.init(world); });
}

PhysicsOverlay::~PhysicsOverlay() {
    detachWorld();
}

bool PhysicsOverlay::init(b2World* world) {
    if (world == nullptr || !Node::init()) {
        return false;
    }
    world_ = world;
    shapes_ = engine::DrawNode::create(line_radius * 2.0f);
    addChild(shapes_);
    SetFlags(e_shapeBit | e_jointBit | e_centerOfMassBit);
    world_->SetDebugDraw(this);
    scheduleUpdate();
    return true;
}

void PhysicsOverlay::detachWorld() {
    if (world_ != nullptr) {
        world_->SetDebugDraw(nullptr);
        world_ = nullptr;
    }
}

void PhysicsOverlay::redraw() {
    // Clearing comes before the world test, so the first redraw after detachWorld wipes the last
    // picture.
    shapes_->clear();
    if (world_ != nullptr) {
        world_->DebugDraw();
    }
}

void PhysicsOverlay::update(float) {
    redraw();
}

void PhysicsOverlay::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    for (int32 i = 0; i < vertexCount; ++i) {
        // The modulo closes the outline: with 4 vertices the last edge runs from 3 back to 0.
        DrawSegment(vertices[i], vertices[(i + 1) % vertexCount], color);
    }
}

void PhysicsOverlay::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount,
                                      const b2Color& color) {
    std::vector<engine::Vec2> points;
    points.reserve(size_t(vertexCount));
    for (int32 i = 0; i < vertexCount; ++i) {
        points.push_back(toVec(vertices[i]));
    }
    // Box2D's polygons are convex and counter-clockwise, as the fan fill wants.
    shapes_->drawSolidPoly(points.data(), vertexCount, colorOf(color, fill_alpha));
    DrawPolygon(vertices, vertexCount, color);
}

void PhysicsOverlay::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    b2Vec2 previous(center.x + radius, center.y);
    // The count includes circle_segments itself, where the angle is a full turn, so the last
    // segment ends back at the starting point.
    for (int i = 1; i <= circle_segments; ++i) {
        const float angle = two_pi * float(i) / float(circle_segments);
        const b2Vec2 next(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle));
        DrawSegment(previous, next, color);
        previous = next;
    }
}

void PhysicsOverlay::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                     const b2Color& color) {
    shapes_->drawDot(toVec(center), radius, colorOf(color, fill_alpha));
    DrawCircle(center, radius, color);
    // The radius line shows how a wheel turns.
    DrawSegment(center, center + radius * axis, color);
}

void PhysicsOverlay::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    shapes_->drawSegment(toVec(p1), toVec(p2), line_radius, colorOf(color, 1.0f));
}

// Shows position and rotation at once, x axis in red and y axis in green: an unturned body at (3,
// 1) gets lines to (3.5, 1) and (3, 1.5).
void PhysicsOverlay::DrawTransform(const b2Transform& xf) {
    DrawSegment(xf.p, xf.p + axis_length * xf.q.GetXAxis(), b2Color(1.0f, 0.0f, 0.0f));
    DrawSegment(xf.p, xf.p + axis_length * xf.q.GetYAxis(), b2Color(0.0f, 1.0f, 0.0f));
}

void PhysicsOverlay::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    // Box2D gives the size in pixels; a tenth of a metre reads at the run's zoom.
    (void)size;
    shapes_->drawDot(toVec(p), line_radius * 2.0f, colorOf(color, 1.0f));
}

} // namespace tavelorn
