#pragma once

#include <string>
#include <vector>

#include "core/Image.h"

namespace assetgen {

/// A rendered frame ready for packing.
struct RenderedFrame {
    std::string name;
    Image image;
};

/// One packed sheet: its picture and where each frame sits.
struct PackedSheet {
    std::string name; // base name without extension, e.g. "menu_sheets_0"
    Image texture;
    struct Placement {
        std::string frame;
        int x, y, w, h;
    };
    std::vector<Placement> placements;
};

/// Packs frames into `sheetNames.size()` sheets of at most maxSize x maxSize, spreading them so
/// that every sheet gets frames. Each sheet is cut to the smallest power-of-two size that holds
/// its frames. Returns false (and says which frame) when they do not fit.
bool packSheets(const std::vector<const RenderedFrame*>& frames,
                const std::vector<std::string>& sheetNames, int maxSize,
                std::vector<PackedSheet>& out);

/// The property list of a sheet (format 2: frame, offset, rotated, sourceColorRect, sourceSize).
std::string sheetPlist(const PackedSheet& sheet);

} // namespace assetgen
