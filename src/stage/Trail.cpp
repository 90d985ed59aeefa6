/*
 * Keeps a fading list of recent head positions and turns it into a strip of textured triangles.
 * setPosition only records the head; update ages the points, drops the expired ones, may append
 * the head and rewrites the vertices that draw hands to the renderer. lives_ and points_ run in
 * parallel, oldest first, and count_ marks the live part of both. initWithFade has to succeed
 * first, because it sizes the arrays and fills the index list.
 */
#include "stage/Trail.h"

#include <cmath>
#include <limits>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/device/GLEnums.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/TextureCache.h"
#include "engine/render/textures/TextureParams.h"

namespace tavelorn {
namespace {

// 16-bit indices: two vertices a point.
constexpr size_t max_points = std::numeric_limits<uint16_t>::max() / 2;

float distanceSquared(const engine::Vec2& a, const engine::Vec2& b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

} // namespace

Trail* Trail::create(float fade, float minSegment, float stroke, const engine::Color3B& color,
                     const std::string& textureFile) {
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(textureFile);
    if (texture == nullptr) {
        engine::log("Trail: texture '%s' cannot be loaded", textureFile.c_str());
        return nullptr;
    }
    return engine::createObjectWith(new Trail(), [&](Trail& trail) {
        return trail.initWithFade(fade, minSegment, stroke, color, texture);
    });
}

bool Trail::initWithFade(float fade, float minSegment, float stroke, const engine::Color3B& color,
                         engine::Texture2D* texture) {
    // The capacity comes from the fade time: a huge or non-finite one would ask for any size.
    if (!Node::init() || !(fade > 0.0f) || !(fade * 60.0f < static_cast<float>(max_points))) {
        engine::log("Trail: fade time %g must be positive and below %zu frames",
                    static_cast<double>(fade), max_points);
        return false;
    }
    // Called on the base class: Trail's own override would move the head and leave the node where
    // it was.
    Node::setPosition(engine::Vec2());
    setAnchorPoint(engine::Vec2());
    started_ = false;
    paused_ = false;
    if (minSegment == -1.0f) {
        minSegment = stroke / 5.0f;
    }
    minSegmentSquared_ = minSegment * minSegment;
    stroke_ = stroke;
    fadeDelta_ = 1.0f / fade;
    // A fade of 0.5 gives 32 points, 64 vertices and 186 indices. The longest accepted fade
    // truncates to 32766, so 32768 points, whose last vertex index 65535 still fits 16 bits.
    capacity_ = static_cast<size_t>(fade * 60.0f) + 2;
    lives_.assign(capacity_, 0.0f);
    points_.assign(capacity_, engine::Vec2());
    vertices_.assign(capacity_ * 2, engine::Vertex());
    indices_.reserve((capacity_ - 1) * 6);
    // The strip as triangles, so that it batches like every other textured draw.
    for (size_t i = 0; i + 1 < capacity_; ++i) {
        const auto v = static_cast<uint16_t>(i * 2);
        // Points i and i + 1 span a quad: for i = 1 the triangles are 2, 3, 4 and 4, 3, 5.
        for (int offset : {0, 1, 2, 2, 1, 3}) {
            indices_.push_back(static_cast<uint16_t>(v + offset));
        }
    }
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

void Trail::setTexture(engine::Texture2D* texture) {
    texture_ = engine::RefPtr<engine::Texture2D>(texture);
    if (texture != nullptr) {
        engine::TextureParams params;
        // u passes 1 as soon as a point lies more than 5.12 units behind the head, so the texture
        // has to wrap.
        params.wrapS = engine::gl::REPEAT;
        params.wrapT = engine::gl::REPEAT;
        texture->setTexParameters(params);
    }
}

void Trail::setPosition(const engine::Vec2& position) {
    started_ = true;
    head_ = position;
}

void Trail::reset() {
    // started_ stays as it is, so a running trail begins again from the current head on its next
    // update.
    count_ = 0;
}

void Trail::setFadeDelta(float fade) {
    // Changes the rate only. The capacity stays that of initWithFade, so after a longer fade is
    // set, full arrays take no new point until an old one expires.
    if (fade > 0.0f) {
        fadeDelta_ = 1.0f / fade;
    }
}

bool Trail::checkOverlap(const engine::Vec2& p) const {
    for (size_t i = 0; i < count_ * 2; ++i) {
        const engine::Vec3& v = vertices_[i].position;
        if (p.x < v.x && p.y - 0.5f < v.y) {
            return true;
        }
    }
    return false;
}

void Trail::update(float dt) {
    if (!started_ || paused_) {
        return;
    }
    // Compacts in place: kept never passes i, so survivors move down over expired entries and stay
    // in order.
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
        lives_[i] -= fadeDelta_ * dt;
        if (lives_[i] > 0.0f) {
            lives_[kept] = lives_[i];
            points_[kept] = points_[i];
            ++kept;
        }
    }
    count_ = kept;

    bool add = count_ < capacity_;
    if (add && count_ > 0) {
        // The second limit doubles the squared distance, about 1.41 segments. With a segment of 2
        // the head must be at least 2 from the newest point and 2.83 from the one before, so
        // doubling back adds nothing.
        add = !(distanceSquared(points_[count_ - 1], head_) < minSegmentSquared_) &&
              (count_ == 1 ||
               !(distanceSquared(points_[count_ - 2], head_) < minSegmentSquared_ * 2.0f));
    }
    if (add) {
        points_[count_] = head_;
        lives_[count_] = 1.0f;
        ++count_;
    }
    buildVertices();
}

void Trail::buildVertices() {
    const float h = stroke_ / 2.0f;
    const auto n = static_cast<float>(count_);
    const engine::Color3B& color = getDisplayedColor();
    const engine::Color4B tint(color.r, color.g, color.b, getDisplayedOpacity());
    for (size_t i = 0; i < count_; ++i) {
        const engine::Vec2& p = points_[i];
        const float u = (head_.x - p.x) / texture_length;
        engine::Vertex& upper = vertices_[i * 2];
        engine::Vertex& lower = vertices_[i * 2 + 1];
        // With 4 points and h = 2 the top edge sits at 1.25, 0.5, -0.25 and -1 around p.y, the
        // bottom at -2. The newest point thus keeps a quarter of the stroke.
        upper.position = {p.x, p.y + h - static_cast<float>(i + 1) * 1.5f * h / n, 0.0f};
        lower.position = {p.x, p.y - h, 0.0f};
        upper.texCoord = {u, 0.0f};
        lower.texCoord = {u, 1.0f};
        upper.color = tint;
        lower.color = tint;
    }
}

void Trail::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
    if (renderer == nullptr || count_ < 2 || !texture_) {
        return;
    }
    command_.init(getGlobalZOrder(), texture_->getName(), nullptr, blend_,
                  {vertices_.data(), indices_.data(), static_cast<int>(count_ * 2),
                   static_cast<int>((count_ - 1) * 6)},
                  transform, flags);
    command_.setOwner(this);
    renderer->addCommand(&command_);
}

} // namespace tavelorn
