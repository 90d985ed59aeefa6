#include "engine/skeleton/RegionAttachment.h"

#include <cmath>
#include <numbers>

#include "engine/skeleton/AtlasPage.h"
#include "engine/skeleton/AtlasRegion.h"

namespace engine {

void RegionAttachment::bind(const AtlasRegion* region, const AtlasPage* regionPage, int pageIndex) {
    // The attachment's width and height are the untrimmed picture's: scale the packed part by
    // the same ratio and place it where the trim left it.
    float left = -0.5f * width * scaleX;
    float bottom = -0.5f * height * scaleY;
    float right = -left;
    float top = -bottom;
    page = -1;
    if (region != nullptr && regionPage != nullptr && region->originalWidth > 0 &&
        region->originalHeight > 0) {
        const float unitX = width / float(region->originalWidth) * scaleX;
        const float unitY = height / float(region->originalHeight) * scaleY;
        left += float(region->offsetX) * unitX;
        bottom += float(region->offsetY) * unitY;
        right = left + float(region->width) * unitX;
        top = bottom + float(region->height) * unitY;
        page = pageIndex;
    }

    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vec2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (size_t i = 0; i < 4; ++i) {
        corners[i] = Vec2(x + cosine * local[i].x - sine * local[i].y,
                          y + sine * local[i].x + cosine * local[i].y);
    }

    if (page < 0) {
        uvs = {};
        return;
    }
    const float pageWidth = float(regionPage->width);
    const float pageHeight = float(regionPage->height);
    const int onPageWidth = region->rotate ? region->height : region->width;
    const int onPageHeight = region->rotate ? region->width : region->height;
    const float u = float(region->x) / pageWidth;
    const float v = float(region->y) / pageHeight;
    const float u2 = float(region->x + onPageWidth) / pageWidth;
    const float v2 = float(region->y + onPageHeight) / pageHeight;
    if (region->rotate) {
        // Turned a quarter counter-clockwise on the page: the picture's right edge is the
        // page rectangle's top, its bottom edge the rectangle's right.
        uvs = {Vec2(u2, v2), Vec2(u2, v), Vec2(u, v), Vec2(u, v2)};
    } else {
        uvs = {Vec2(u, v2), Vec2(u2, v2), Vec2(u2, v), Vec2(u, v)};
    }
}

} // namespace engine
