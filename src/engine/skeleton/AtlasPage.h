#pragma once

#include <string>

namespace engine {

/// One texture page of an atlas.
struct AtlasPage {
    /// The picture's file name as the atlas writes it, relative to the atlas file's folder.
    std::string name;
    /// The picture's path for loading: the atlas file's folder joined with `name`.
    std::string path;
    int width = 0;
    int height = 0;
    /// The page's colours are premultiplied by alpha ("pma: true").
    bool premultipliedAlpha = false;
    /// Linear filtering when magnified (otherwise nearest).
    bool linearFilter = true;
};

} // namespace engine
