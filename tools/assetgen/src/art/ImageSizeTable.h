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

    /// Reads overrides from a JSON file: {"<key>": {"width": w, "height": h}, ...}, optionally
    /// nested under "images"; [w, h] arrays are accepted too. Unknown keys and malformed entries
    /// are reported and ignored. A missing file leaves the defaults.
    void load(const std::string& path);

    Size get(const std::string& key) const;

private:
    std::map<std::string, Size> sizes_;
};

} // namespace assetgen
