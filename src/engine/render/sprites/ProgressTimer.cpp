/*
 * Draws a sprite cut down to the share that a percentage uncovers. setPercentage() and
 * setMidpoint() only store clamped values; draw() and getQuad() both run updateQuad(), which turns
 * them into a window in fractions of the sprite's quad and lets blend() interpolate the corners
 * there. With no dirty flag, each call rebuilds the quad and so picks up changes made to the
 * sprite in between.
 */
#include "engine/render/sprites/ProgressTimer.h"

#include <algorithm>

#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Renderer.h"

namespace engine {
namespace {

// Bilinear blend of the sprite's corners at (s, t), s to the right and t up in 0..1.
Vertex blend(const VertexQuad& q, float s, float t) {
    const auto mix = [](float a, float b, float k) { return a + (b - a) * k; };
    // The copy brings bl's colour along; updateQuad() overwrites it afterwards.
    Vertex v = q.bl;
    const Vec3 bottom{mix(q.bl.position.x, q.br.position.x, s),
                      mix(q.bl.position.y, q.br.position.y, s), 0.0f};
    const Vec3 top{mix(q.tl.position.x, q.tr.position.x, s),
                   mix(q.tl.position.y, q.tr.position.y, s), 0.0f};
    v.position = {mix(bottom.x, top.x, t), mix(bottom.y, top.y, t), 0.0f};
    // Blending between the corners' own texture coordinates keeps rotated and flipped frames
    // right, since Sprite has already put the turn or flip into those corners.
    const TexCoord bottomUv{mix(q.bl.texCoord.u, q.br.texCoord.u, s),
                            mix(q.bl.texCoord.v, q.br.texCoord.v, s)};
    const TexCoord topUv{mix(q.tl.texCoord.u, q.tr.texCoord.u, s),
                         mix(q.tl.texCoord.v, q.tr.texCoord.v, s)};
    v.texCoord = {mix(bottomUv.u, topUv.u, t), mix(bottomUv.v, topUv.v, t)};
    return v;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createObjectWith(new ProgressTimer(),
                            [&](ProgressTimer& bar) { return bar.initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (sprite == nullptr || !Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = RefPtr<Sprite>(sprite);
    // The size is taken once: if the sprite's content size changes later, call setSprite() again.
    setContentSize(sprite != nullptr ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

// Needs a sprite; both callers check for one first.
void ProgressTimer::updateQuad() {
    const float alpha = percentage_ / 100.0f;
    // Along each axis the shown part is `rate * alpha + (1 - rate)` of the sprite, centred on
    // the midpoint and pushed back inside the sprite where it would stick out.
    float lo[2];
    float hi[2];
    const float mid[2] = {midpoint_.x, midpoint_.y};
    const float rate[2] = {std::clamp(barChangeRate_.x, 0.0f, 1.0f),
                           std::clamp(barChangeRate_.y, 0.0f, 1.0f)};
    for (int axis = 0; axis < 2; ++axis) {
        // At 30 percent with the default midpoint and rate, x gets half = 0.15, so -0.15..0.15,
        // pushed to 0..0.3; y has rate 0, so half = 0.5 and it stays 0..1.
        const float half = (rate[axis] * alpha + (1.0f - rate[axis])) / 2.0f;
        lo[axis] = mid[axis] - half;
        hi[axis] = mid[axis] + half;
        if (lo[axis] < 0.0f) {
            hi[axis] -= lo[axis];
            lo[axis] = 0.0f;
        }
        if (hi[axis] > 1.0f) {
            lo[axis] -= hi[axis] - 1.0f;
            hi[axis] = 1.0f;
        }
        // The span is at most 1, so only rounding in the two shifts can leave lo just below 0.
        lo[axis] = std::max(lo[axis], 0.0f);
    }
    const VertexQuad& whole = sprite_->getQuad();
    quad_.bl = blend(whole, lo[0], lo[1]);
    quad_.br = blend(whole, hi[0], lo[1]);
    quad_.tl = blend(whole, lo[0], hi[1]);
    quad_.tr = blend(whole, hi[0], hi[1]);
    const Color3B& own = sprite_->getColor();
    const Color3B& tint = getDisplayedColor();
    // 255 leaves a channel as it is; 200 tinted by 128 gives 200 * 128 / 255 = 100.
    const Color4B color(static_cast<uint8_t>(own.r * tint.r / 255),
                        static_cast<uint8_t>(own.g * tint.g / 255),
                        static_cast<uint8_t>(own.b * tint.b / 255),
                        static_cast<uint8_t>(sprite_->getOpacity() * getDisplayedOpacity() / 255));
    quad_.tl.color = quad_.bl.color = quad_.tr.color = quad_.br.color = color;
}

const VertexQuad& ProgressTimer::getQuad() {
    if (sprite_) {
        updateQuad();
    }
    return quad_;
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr || !sprite_ || sprite_->getTexture() == nullptr) {
        return;
    }
    const Size& content = getContentSize();
    if (!renderer->checkVisibility(transform, content.width, content.height)) {
        return;
    }
    updateQuad();
    // At 0 percent an axis with rate 1 has lo == hi, so two corners coincide and there is no area
    // to draw.
    if (quad_.bl.position == quad_.br.position || quad_.bl.position == quad_.tl.position) {
        return; // nothing uncovered
    }
    command_.init(getGlobalZOrder(), sprite_->getTexture()->getName(), sprite_->getGLProgramState(),
                  sprite_->getBlendFunc(), {&quad_.tl, TrianglesCommand::QUAD_INDICES, 4, 6},
                  transform, flags);
    command_.setOwner(this);
    renderer->addCommand(&command_);
}

} // namespace engine
