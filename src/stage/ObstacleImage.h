#pragma once

#include <string>
#include <vector>

namespace tavelorn {

/// One key of the "obstacle_image" table: which sprite frame shows a body and at what scale.
/// A body's size in metres is its picture's size in pixels times `scale`.
struct ObstacleImage {
    std::string key;
    /// The frame name, or its stem when `variants` > 0: then the frame is
    /// stem + "_" + k + ".png" with k uniform in 1..variants.
    std::string frame;
    int variants = 0;
    float scale = 0.0f;
    int localZOrder = 0;

    /// The frame for variant k (ignored without variants).
    std::string frameName(int k) const;

    /// The whole table, in a fixed order.
    static const std::vector<ObstacleImage>& all();
    /// The entry for `key`, or null for a key outside the table (which shows nothing).
    static const ObstacleImage* find(const std::string& key);
};

} // namespace tavelorn
