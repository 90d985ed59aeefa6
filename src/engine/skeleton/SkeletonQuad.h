#pragma once

#include <array>

#include "engine/base/math/Vec2.h"
#include "engine/skeleton/SkeletonColor.h"
#include "engine/skeleton/SlotBlendMode.h"

namespace engine {

/// One attachment ready to draw: a textured quad in skeleton space.
struct SkeletonQuad {
    /// Corners in the order bottom-left, bottom-right, top-right, top-left of the picture (two
    /// triangles: 0 1 2 and 2 3 0).
    std::array<Vec2, 4> positions{};
    /// Texture coordinates of the same corners, 0..1, v down.
    std::array<Vec2, 4> uvs{};
    /// Skeleton, slot and attachment colours multiplied, not premultiplied.
    SkeletonColor color;
    /// Index into SkeletonData::pages.
    int page = 0;
    SlotBlendMode blend = SlotBlendMode::Normal;
};

} // namespace engine
