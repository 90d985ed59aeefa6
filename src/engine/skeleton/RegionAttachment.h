#pragma once

#include <array>
#include <string>

#include "engine/base/math/Vec2.h"
#include "engine/skeleton/SkeletonColor.h"

namespace engine {

struct AtlasPage;
struct AtlasRegion;

/// A picture from the atlas placed on a slot's bone. Skeleton units, degrees counter-clockwise.
struct RegionAttachment {
    std::string name;
    /// The atlas region's name (the attachment's name unless the file gives a path).
    std::string path;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    SkeletonColor color;

    /// Index into SkeletonData::pages; -1 when the atlas has no such region (nothing is drawn).
    int page = -1;
    /// The picture's corners in the bone's space, in the order bottom-left, bottom-right,
    /// top-right, top-left, with trimmed whitespace taken off.
    std::array<Vec2, 4> corners{};
    /// Texture coordinates of those corners, 0..1 of the page, v down.
    std::array<Vec2, 4> uvs{};

    /// Fills corners and uvs from the placement above and the region (null: no picture).
    void bind(const AtlasRegion* region, const AtlasPage* regionPage, int pageIndex);
};

} // namespace engine
