#pragma once

#include <string>

namespace engine {

/// A picture packed on an atlas page. Pixel units; page coordinates have y down, offsets y up.
struct AtlasRegion {
    std::string name;
    /// Index into Atlas::getPages().
    int page = 0;
    /// The top-left corner of the region's rectangle on the page.
    int x = 0;
    int y = 0;
    /// The packed picture's size, unrotated. A rotated region occupies height x width on the
    /// page.
    int width = 0;
    int height = 0;
    /// The picture before whitespace was trimmed, and where the packed part sits in it: the
    /// offset from the original's bottom-left corner to the packed part's, y up.
    int originalWidth = 0;
    int originalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    /// Stored turned 90 degrees counter-clockwise on the page.
    bool rotate = false;
    /// Frame index of a numbered sequence; -1 when the region is not part of one.
    int index = -1;
};

} // namespace engine
