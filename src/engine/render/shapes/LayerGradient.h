#pragma once

#include "engine/base/math/Vec2.h"
#include "engine/render/pipeline/Color4B.h"
#include "engine/render/shapes/LayerColor.h"

namespace engine {

/// A layer filled with a linear gradient from the start colour to the end colour along a
/// direction; the default (0, -1) puts the start colour at the top and the end colour at the
/// bottom. The node's opacity scales both colours' alpha.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);

    using LayerColor::init;
    bool initWithColor(const Color4B& start, const Color4B& end,
                       const Vec2& direction = Vec2(0.0f, -1.0f));

    void setStartColor(const Color4B& color);
    void setEndColor(const Color4B& color);
    const Color4B& getStartColor() const { return start_; }
    const Color4B& getEndColor() const { return end_; }
    void setVector(const Vec2& direction);
    const Vec2& getVector() const { return direction_; }

protected:
    LayerGradient() = default;
    ~LayerGradient() override = default;
    void updateColor() override;

private:
    Color4B start_;
    Color4B end_;
    Vec2 direction_{0.0f, -1.0f};
};

} // namespace engine
