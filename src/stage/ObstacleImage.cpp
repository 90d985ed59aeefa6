/*
 * Maps the image keys of obstacle scenes to sprite frames, scales and draw orders through one
 * constant table. A caller finds the entry for a key, picks a variant in 1..variants if there are
 * any, and asks the entry for the frame name.
 */
#include "stage/ObstacleImage.h"

namespace tavelorn {

std::string ObstacleImage::frameName(int k) const {
    if (variants <= 0) {
        return frame;
    }
    // For "stone_small" and k = 3 this gives "stone_small_3.png"; k is not checked against
    // variants.
    return frame + "_" + std::to_string(k) + ".png";
}

const std::vector<ObstacleImage>& ObstacleImage::all() {
    // Built on the first call and kept until the program ends, so the pointers find() returns stay
    // valid.
    static const std::vector<ObstacleImage> table = {
        {"roof_large", "roof_large.png", 0, 0.04f, 0},
        {"roof_large_mirrored", "roof_large_mirrored.png", 0, 0.04f, 0},
        {"roof_small", "roof_small.png", 0, 0.01f, 0},
        {"roof_small_mirrored", "roof_small_mirrored.png", 0, 0.01f, 0},
        {"stone_large", "stone_large", 6, 0.02f, 0},
        {"stone_medium", "stone_medium", 6, 0.02f, 0},
        {"stone_small", "stone_small", 4, 0.01f, 0},
        {"large_pillar", "large_pillar.png", 0, 0.04f, 0},
        {"wood_small", "wood_small.png", 0, 0.02f, -1},
        {"wood_medium", "wood_medium.png", 0, 0.02f, -1},
        {"wood_large", "wood_large.png", 0, 0.02f, -1},
        {"pillar_foundation_large", "pillar_foundation_large.png", 0, 0.02f, 0},
        {"stone_rectangle_large", "stone_rectangle_large.png", 0, 0.02f, 0},
        {"stone_sphere", "stone_sphere.png", 0, 0.01f, 0},
        {"stone_sphere_large", "stone_sphere_large.png", 0, 0.02f, 0},
        {"pike_wood", "pike_wood.png", 0, 0.01f, -2},
        {"pike_stone", "pike_stone.png", 0, 0.01f, -2},
        {"pike_metal", "pike_metal.png", 0, 0.01f, -2},
    };
    return table;
}

const ObstacleImage* ObstacleImage::find(const std::string& key) {
    for (const ObstacleImage& image : all()) {
        if (image.key == key) {
            return &image;
        }
    }
    return nullptr;
}

} // namespace tavelorn
