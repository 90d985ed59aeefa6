#pragma once

#include <cstddef>
#include <string>

#include "engine/base/math/Mat4.h"
#include "engine/base/math/Size.h"
#include "engine/render/pipeline/AABB.h"
#include "engine/render/sprites/Sprite.h"

namespace engine {

/// A sprite for scenery that is made and dropped by the hundred: instances live in one fixed
/// pool of pool_size, so making one costs no general allocation, and each keeps the box it
/// takes up in the world, worked out again only when its node-to-world transform or content
/// size changes, so culling a still sprite is one frustum test.
///
/// When the pool is used up, create… returns null (logged once until a slot is free again).
/// Main thread only, like every node.
class Sprite2D final : public Sprite {
public:
    static constexpr std::size_t pool_size = 500;

    /// From the SpriteFrameCache; null (logged) for an unknown name or a full pool.
    static Sprite2D* createWithSpriteFrameName(const std::string& frameName);
    static Sprite2D* createWithSpriteFrame(SpriteFrame* frame);

    /// Null when the pool is full: the new-expression then makes no object.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* memory) noexcept;

    /// Pool slots taken now, and the most taken at once since the last resetPoolPeak.
    static std::size_t getPoolInUse();
    static std::size_t getPoolPeak();
    static void resetPoolPeak();

    /// The box in world space as the latest draw saw it (empty before the first).
    const AABB& getWorldBox() const { return worldBox_; }
    /// How many times the box was worked out, for checks of the cache.
    unsigned getWorldBoxUpdates() const { return worldBoxUpdates_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    Sprite2D() = default;
    ~Sprite2D() override = default;

    AABB worldBox_;
    Mat4 boxTransform_;
    Size boxSize_;
    bool boxValid_ = false;
    unsigned worldBoxUpdates_ = 0;
};

} // namespace engine
