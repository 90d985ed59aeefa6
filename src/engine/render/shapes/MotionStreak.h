#pragma once

#include <string>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/pipeline/Vertex.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {

/// A ribbon that trails behind a moving point: setPosition() moves the head (the node itself
/// stays where it is, so the ribbon lives in the parent's space), and every frame a point is
/// added where the head has moved at least the minimum segment since the last one. Points fade
/// from opaque to transparent over the fade time and are then dropped.
///
/// The ribbon is `stroke` wide, centred on the points, textured across (u) and along (v, from
/// the oldest point) with the texture, in the node's displayed colour. Fast mode works out the
/// ribbon's edges only for new points instead of for every point every frame.
///
/// At most fade * 60 + 2 points are kept; the arrays are allocated once.
class MotionStreak : public Node {
public:
    /// `minSegment` -1 means stroke / 5. Null (logged) when the texture cannot be loaded.
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                Texture2D* texture);

    using Node::init;
    bool initWithFade(float fade, float minSegment, float stroke, const Color3B& color,
                      Texture2D* texture);

    /// Moves the head of the ribbon (not the node) and starts the ribbon. Set both coordinates
    /// this way: setPositionX/Y take the other one from the node, which stays at the origin.
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    const Vec2& getHeadPosition() const { return head_; }

    void tintWithColor(const Color3B& color) { setColor(color); }
    /// Forgets every point.
    void reset();
    void setFastMode(bool fast) { fastMode_ = fast; }
    bool isFastMode() const { return fastMode_; }
    void setStartingPositionInitialized(bool started) { started_ = started; }
    bool isStartingPositionInitialized() const { return started_; }
    void setStroke(float stroke) { stroke_ = stroke; }
    float getStroke() const { return stroke_; }
    void setTexture(Texture2D* texture) { texture_ = RefPtr<Texture2D>(texture); }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    size_t getPointCount() const { return points_.size(); }
    size_t getCapacity() const { return capacity_; }
    /// Two vertices per point (left and right edge), oldest point first (tests).
    const std::vector<Vertex>& getVertices() const { return vertices_; }

    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    MotionStreak() = default;
    ~MotionStreak() override = default;

private:
    struct Point {
        Vec2 position;
        float life = 1.0f;
    };

    void edgesFor(size_t index);

    float fadeDelta_ = 1.0f;
    float minSegmentSquared_ = 0.0f;
    float stroke_ = 1.0f;
    size_t capacity_ = 0;
    bool fastMode_ = false;
    bool started_ = false;
    Vec2 head_;
    std::vector<Point> points_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    TrianglesCommand command_;
};

} // namespace engine
