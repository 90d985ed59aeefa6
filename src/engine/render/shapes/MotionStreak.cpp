/*
 * Draws a ribbon that trails a moving head and fades with age. setPosition() only records the
 * head; update() ages the points, appends the head once it has moved far enough and refreshes
 * edges, colours and texture coordinates, and draw() submits the result. points_ and vertices_ run
 * in parallel, oldest first, with point i owning vertices 2i and 2i + 1, so the two must change
 * together.
 */
#include "engine/render/shapes/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/TextureCache.h"

namespace engine {
namespace {

// 16-bit indices: two vertices a point.
constexpr size_t MAX_POINTS = 65535 / 2;

float distanceSquared(const Vec2& a, const Vec2& b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// A zero vector stays zero instead of being divided by its length; edgesFor() tests for that
// result.
Vec2 normalized(const Vec2& v) {
    const float length = std::hypot(v.x, v.y);
    return length > 0.0f ? v * (1.0f / length) : Vec2();
}

} // namespace

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (texture == nullptr) {
        log("MotionStreak: texture '%s' cannot be loaded", textureFile.c_str());
        return nullptr;
    }
    return create(fade, minSegment, stroke, color, texture);
}

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   Texture2D* texture) {
    return createObjectWith(new MotionStreak(), [&](MotionStreak& streak) {
        return streak.initWithFade(fade, minSegment, stroke, color, texture);
    });
}

bool MotionStreak::initWithFade(float fade, float minSegment, float stroke, const Color3B& color,
                                Texture2D* texture) {
    // Written as a negated comparison so that NaN is refused too. The fade time is a divisor below
    // and sets the capacity, so zero and infinity cannot be allowed.
    if (!Node::init() || !(fade > 0.0f) || !std::isfinite(fade)) {
        log("MotionStreak: fade time %g must be positive", static_cast<double>(fade));
        return false;
    }
    // The base method is called on purpose: the override would record a head and start the streak.
    // The node itself stays at its parent's origin.
    Node::setPosition(Vec2());
    setAnchorPoint(Vec2());
    // -1 asks for a default: stroke 20 gives a minimum segment of 4, kept squared as 16.
    if (minSegment == -1.0f) {
        minSegment = stroke / 5.0f;
    }
    minSegmentSquared_ = minSegment * minSegment;
    stroke_ = stroke;
    fadeDelta_ = 1.0f / fade;
    // A fade of 0.5 gives 32 points, hence 64 vertices and 186 indices. The upper limit keeps the
    // highest vertex index within 16 bits.
    capacity_ = std::min(static_cast<size_t>(fade * 60.0f) + 2, MAX_POINTS);
    points_.reserve(capacity_);
    vertices_.reserve(capacity_ * 2);
    indices_.reserve((capacity_ - 1) * 6);
    // The indices for a full ribbon are built once, and draw() uses as many from the front as it
    // needs. The quad after point 1 is 2, 3, 4 and 4, 3, 5.
    for (size_t i = 0; i + 1 < capacity_; ++i) {
        const auto v = static_cast<uint16_t>(i * 2);
        for (uint16_t index : {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                               static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 1),
                               static_cast<uint16_t>(v + 3)}) {
            indices_.push_back(index);
        }
    }
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

// Until the first call update() does nothing, so no ribbon stretches from the origin to the first
// real position.
void MotionStreak::setPosition(const Vec2& position) {
    started_ = true;
    head_ = position;
}

// The head and the started flag stay, so the next update() begins a new ribbon at the last
// recorded position.
void MotionStreak::reset() {
    points_.clear();
    vertices_.clear();
}

// The ribbon's two edges at a point, across the direction of travel there.
void MotionStreak::edgesFor(size_t index) {
    const size_t count = points_.size();
    // A single point has no direction yet; its edges are set once a second point arrives.
    if (count < 2) {
        return;
    }
    const Vec2& here = points_[index].position;
    // An inner point takes its direction from both neighbours, while an end point stands in for
    // its missing one.
    const Vec2& before = points_[index > 0 ? index - 1 : index].position;
    const Vec2& after = points_[index + 1 < count ? index + 1 : index].position;
    Vec2 direction = normalized(after - before);
    if (direction == Vec2()) {
        direction = {1.0f, 0.0f};
    }
    // With stroke 10 and travel along +x, across is (0, 5), so the edges lie 5 above and below the
    // point.
    const Vec2 across = Vec2(-direction.y, direction.x) * (stroke_ / 2.0f);
    vertices_[index * 2].position = {here.x + across.x, here.y + across.y, 0.0f};
    vertices_[index * 2 + 1].position = {here.x - across.x, here.y - across.y, 0.0f};
}

void MotionStreak::update(float dt) {
    if (!started_) {
        return;
    }
    // Age: drop spent points, keep the rest in order.
    size_t kept = 0;
    // Compacts in place; kept never passes i, so no unread point is overwritten. Life falls from 1
    // to 0 over the fade time: with a fade of 2, a dt of 0.5 takes off 0.25.
    for (size_t i = 0; i < points_.size(); ++i) {
        points_[i].life -= dt * fadeDelta_;
        if (points_[i].life > 0.0f) {
            points_[kept] = points_[i];
            // The vertices move along with their point, because fast mode does not recompute the
            // edges of older points.
            vertices_[kept * 2] = vertices_[i * 2];
            vertices_[kept * 2 + 1] = vertices_[i * 2 + 1];
            ++kept;
        }
    }
    points_.resize(kept);
    vertices_.resize(kept * 2);

    // Add the head unless it is too close to the newest point or the one before it.
    const size_t count = points_.size();
    // A full ribbon takes no new point until an old one expires.
    bool add = count < capacity_;
    if (add && count > 0) {
        // With a minimum segment of 4, the head must be at least 4 from the newest point and about
        // 5.66 from the one before, compared as squares 16 and 32.
        add = distanceSquared(points_[count - 1].position, head_) >= minSegmentSquared_ &&
              (count == 1 ||
               distanceSquared(points_[count - 2].position, head_) >= minSegmentSquared_ * 2.0f);
    }
    if (add) {
        points_.push_back({head_, 1.0f});
        vertices_.resize(points_.size() * 2);
        if (fastMode_) {
            // Only the new point and its neighbour change direction.
            edgesFor(points_.size() - 1);
            if (points_.size() >= 2) {
                edgesFor(points_.size() - 2);
            }
            if (points_.size() == 2) {
                edgesFor(0);
            }
        }
    }
    // Outside fast mode all edges are recomputed, which also corrects the oldest point's direction
    // after its neighbour has expired.
    if (!fastMode_) {
        for (size_t i = 0; i < points_.size(); ++i) {
            edgesFor(i);
        }
    }

    const Color3B& color = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    // v rises from the oldest point to the newest without reaching 1: four points get 0, 0.25, 0.5
    // and 0.75.
    const float step = points_.empty() ? 0.0f : 1.0f / static_cast<float>(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        // Alpha is the remaining life times the node's opacity: half a life at full opacity gives
        // 127.
        const Color4B c(
            color.r, color.g, color.b,
            static_cast<uint8_t>(std::clamp(points_[i].life, 0.0f, 1.0f) * opacity * 255.0f));
        vertices_[i * 2].color = c;
        vertices_[i * 2 + 1].color = c;
        vertices_[i * 2].texCoord = {0.0f, step * static_cast<float>(i)};
        vertices_[i * 2 + 1].texCoord = {1.0f, step * static_cast<float>(i)};
    }
}

void MotionStreak::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr || points_.size() < 2 || !texture_) {
        return;
    }
    // Each pair of neighbouring points forms one quad, so three points use 6 vertices and 12
    // indices.
    command_.init(getGlobalZOrder(), texture_->getName(), nullptr, blend_,
                  {vertices_.data(), indices_.data(), static_cast<int>(vertices_.size()),
                   static_cast<int>((points_.size() - 1) * 6)},
                  transform, flags);
    command_.setOwner(this);
    renderer->addCommand(&command_);
}

} // namespace engine
