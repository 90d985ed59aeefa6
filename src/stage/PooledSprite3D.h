#pragma once

#include <cstddef>
#include <string>

#include "engine/render/model3d/Sprite3D.h"
#include "stage/FixedPool.h"

namespace tavelorn {

/// A 3-D model whose storage comes from a fixed pool of 150, for the coins and adrenaline
/// hands that come and go with every segment (two segments on stage held at most 37 over ten
/// generated runs, CollectiblesStretchTest). Otherwise an ordinary Sprite3D.
class PooledSprite3D final : public engine::Sprite3D {
public:
    static constexpr std::size_t pool_size = 150;
    using Pool = FixedPool<PooledSprite3D, pool_size>;

    /// From a model file found through the search paths (loaded once, then shared); null,
    /// logged, when it cannot be loaded.
    static PooledSprite3D* create(const std::string& modelFile);

    static void* operator new(std::size_t size) { return Pool::allocate(size); }
    static void operator delete(void* pointer) noexcept { Pool::deallocate(pointer); }

private:
    PooledSprite3D() = default;
    ~PooledSprite3D() override = default;
};

} // namespace tavelorn
