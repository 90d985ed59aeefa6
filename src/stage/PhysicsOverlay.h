#pragma once

#include <box2d/b2_draw.h>

#include "engine/base/scene/Node.h"

class b2World;

namespace engine {
class DrawNode;
} // namespace engine

namespace tavelorn {

/// A developer's view of the physics world: after every frame's step it draws each body's
/// shapes, the joints and the centres of mass over the run, in world units, for tuning and
/// review pictures. Main thread only.
class PhysicsOverlay : public engine::Node, public b2Draw {
public:
    /// Half the width of the drawn lines, in world units.
    static constexpr float line_radius = 0.03f;
    static constexpr int circle_segments = 16;

    /// `world` must outlive the overlay or be let go of first with detachWorld.
    static PhysicsOverlay* create(b2World* world);

    using engine::Node::init;
    bool init(b2World* world);
    /// Stops drawing (the world is about to go).
    void detachWorld();

    /// Draws the world as it is now, replacing the previous picture.
    void redraw();
    void update(float dt) override;

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

    engine::DrawNode* getDrawNode() const { return shapes_; }

protected:
    PhysicsOverlay() = default;
    ~PhysicsOverlay() override;

private:
    b2World* world_ = nullptr;
    engine::DrawNode* shapes_ = nullptr;
};

} // namespace tavelorn
