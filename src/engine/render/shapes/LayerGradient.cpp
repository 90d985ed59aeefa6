#include "engine/render/shapes/LayerGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/base/objects/CreateObject.h"

namespace engine {

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return createObjectWith(new LayerGradient(),
                            [&](LayerGradient& layer) { return layer.initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end,
                                     const Vec2& direction) {
    return createObjectWith(new LayerGradient(), [&](LayerGradient& layer) {
        return layer.initWithColor(start, end, direction);
    });
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction) {
    start_ = start;
    end_ = end;
    direction_ = direction;
    // The node itself is white and opaque: the gradient's colours carry the look.
    return LayerColor::initWithColor(Color4B(255, 255, 255, 255));
}

void LayerGradient::setStartColor(const Color4B& color) {
    start_ = color;
    updateColor();
}

void LayerGradient::setEndColor(const Color4B& color) {
    end_ = color;
    updateColor();
}

void LayerGradient::setVector(const Vec2& direction) {
    direction_ = direction;
    updateColor();
}

void LayerGradient::updateColor() {
    // Each corner gets the colour at its projection on the direction through the centre:
    // -1 is all start colour, +1 all end colour.
    const float length = std::sqrt(direction_.x * direction_.x + direction_.y * direction_.y);
    const Vec2 u =
        length > 0.0f ? Vec2(direction_.x / length, direction_.y / length) : Vec2(0.0f, -1.0f);
    // Scaled so that the farthest corner reaches exactly one end.
    const float reach = std::abs(u.x) + std::abs(u.y);
    const Vec2 corners[4] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}}; // tl, bl, tr, br
    for (int i = 0; i < 4; ++i) {
        const float along = (corners[i].x * u.x + corners[i].y * u.y) / reach; // -1..1
        const float t = std::clamp((along + 1.0f) / 2.0f, 0.0f, 1.0f);
        auto mix = [t](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>(std::lround(a + (b - a) * t));
        };
        cornerColors_[i] = Color4B(mix(start_.r, end_.r), mix(start_.g, end_.g),
                                   mix(start_.b, end_.b), mix(start_.a, end_.a));
    }
    LayerColor::updateColor();
}

} // namespace engine
