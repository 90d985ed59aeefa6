#pragma once

#include <map>
#include <string>

namespace assetgen {

/// Pixel sizes of the obstacle pictures by image key ("stone_large", "pike_wood", ...). The
/// obstacle scenes are authored against these sizes (pixels x the key's scale = body size), so
/// they come from the committed table when it has the key, and from our defaults otherwise.
class ImageSizeTable {
public:
    struct Size {
        int width;
        int height;
    };

    ImageSizeTable();

    /// Reads overrides from the scenes' table: {"images": [{"key", "width", "height"}, ...],
    /// "other": [{"file": "catapult.png", "width", "height"}, ...]}. Unknown keys and malformed
    /// entries are reported and ignored; a missing file leaves the defaults.
    void load(const std::string& path);

    Size get(const std::string& key) const;

private:
    std::map<std::string, Size> sizes_;
};

} // namespace assetgen
