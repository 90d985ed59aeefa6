#pragma once

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/pipeline/Vertex.h"
#include "engine/render/sprites/Sprite.h"

namespace engine {

/// A progress bar: the part of a sprite that the percentage uncovers. The bar grows from the
/// midpoint (in fractions of the sprite, y up) along the bar change rate: midpoint (0, 0.5) and
/// rate (1, 0), the defaults, fill from the left; rate (0, 1) with midpoint (0.5, 0) fills from
/// the bottom. An axis whose rate is 0 is always shown whole.
///
/// The sprite is drawn by the bar, not added as a child; it keeps its texture, frame and blend.
/// The content size is the sprite's; the anchor is the middle. The bar's displayed colour and
/// opacity tint the sprite's colour.
class ProgressTimer : public Node {
public:
    /// Only bars: the game has no radial timer.
    enum class Type { BAR };

    /// Null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);

    using Node::init;
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    /// 0..100; values outside are clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    /// The quad of the shown part, in the bar's space (tests).
    const VertexQuad& getQuad();

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ProgressTimer() = default;
    ~ProgressTimer() override = default;

private:
    void updateQuad();

    RefPtr<Sprite> sprite_;
    Type type_ = Type::BAR;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.0f, 0.5f};
    Vec2 barChangeRate_{1.0f, 0.0f};
    VertexQuad quad_;
    TrianglesCommand command_;
};

} // namespace engine
