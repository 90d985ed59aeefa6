#pragma once

#include <cstddef>
#include <string>

#include "engine/render/sprites/Sprite.h"
#include "stage/FixedPool.h"

namespace tavelorn {

/// A sprite whose storage comes from a fixed pool, for the halos of the pick-ups that come and
/// go with every segment. Otherwise an ordinary Sprite.
class PooledSprite final : public engine::Sprite {
public:
    /// Two segments on stage held at most 5 halos (hands' and the chest's, the generator's and
    /// the obstacle scenes') over ten generated runs of 200 segments (CollectiblesStretchTest
    /// measures it): three times that, and one.
    static constexpr std::size_t pool_size = 16;
    using Pool = FixedPool<PooledSprite, pool_size>;

    /// From a sprite frame of the loaded sheets; null, logged, when there is none.
    static PooledSprite* createWithSpriteFrameName(const std::string& frameName);

    static void* operator new(std::size_t size) { return Pool::allocate(size); }
    static void operator delete(void* pointer) noexcept { Pool::deallocate(pointer); }

private:
    PooledSprite() = default;
    ~PooledSprite() override = default;
};

} // namespace tavelorn
