#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math/Color3B.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/pipeline/Vertex.h"
#include "engine/render/textures/Texture2D.h"

namespace tavelorn {

/// The boulder's tapering ribbon. setPosition moves the head (the node stays at its parent's
/// origin, so the ribbon lives in the parent's space); every frame the head becomes a new point
/// unless it is too close to the newest ones, and points are dropped when their life of 1 has
/// faded away over the fade time.
///
/// Unlike engine::MotionStreak the ribbon does not turn with the path: each point stands
/// upright, from y - stroke / 2 up to a top edge that falls from the oldest point to the head,
/// so the ribbon is widest far behind the boulder. The texture repeats every 5.12 units back
/// from the head.
///
/// At most fade * 60 + 2 points are kept; the arrays are allocated once and never grow.
class Trail : public engine::Node {
public:
    /// Texture repeat length along the ribbon, in world units.
    static constexpr float texture_length = 5.12f;

    /// `minSegment` -1 means stroke / 5. Null (logged) when the texture cannot be loaded or
    /// the fade time is not positive.
    static Trail* create(float fade, float minSegment, float stroke, const engine::Color3B& color,
                         const std::string& textureFile);

    using engine::Node::init;
    bool initWithFade(float fade, float minSegment, float stroke, const engine::Color3B& color,
                      engine::Texture2D* texture);

    /// Moves the head and starts the ribbon.
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    const engine::Vec2& getHeadPosition() const { return head_; }

    void pauseTrail() { paused_ = true; }
    void resumeTrail() { paused_ = false; }
    bool isTrailPaused() const { return paused_; }
    bool isStarted() const { return started_; }
    /// Forgets every point.
    void reset();
    void setFadeDelta(float fade);
    void tintWithColor(const engine::Color3B& color) { setColor(color); }

    /// Whether p lies behind and not above the ribbon: left of some vertex and at most half a
    /// unit above it. False while there are no points.
    bool checkOverlap(const engine::Vec2& p) const;

    engine::Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(engine::Texture2D* texture);
    const engine::BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const engine::BlendFunc& blend) { blend_ = blend; }

    float getStroke() const { return stroke_; }
    size_t getCapacity() const { return capacity_; }
    size_t getPointCount() const { return count_; }
    /// The point positions, oldest first (only the first getPointCount() are live).
    const std::vector<engine::Vec2>& getPoints() const { return points_; }
    const std::vector<float>& getLives() const { return lives_; }
    /// Two vertices a point, upper then lower, oldest point first.
    const std::vector<engine::Vertex>& getVertices() const { return vertices_; }

    void update(float dt) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

protected:
    Trail() = default;
    ~Trail() override = default;

private:
    void buildVertices();

    float stroke_ = 1.0f;
    float minSegmentSquared_ = 0.0f;
    float fadeDelta_ = 1.0f;
    size_t capacity_ = 0;
    size_t count_ = 0;
    bool started_ = false;
    bool paused_ = false;
    engine::Vec2 head_;
    engine::RefPtr<engine::Texture2D> texture_;
    engine::BlendFunc blend_ = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::vector<float> lives_;
    std::vector<engine::Vec2> points_;
    std::vector<engine::Vertex> vertices_;
    std::vector<uint16_t> indices_;
    engine::TrianglesCommand command_;
};

} // namespace tavelorn
