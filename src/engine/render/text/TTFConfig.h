#pragma once

#include <string>

namespace engine {

/// Which TrueType font a label draws with: the file (through the search paths), the size in
/// points and the outline width in points (0 for none). Plain data.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;
    int outlineSize = 0;

    TTFConfig() = default;
    TTFConfig(const std::string& file, float size, int outline = 0)
        : fontFilePath(file), fontSize(size), outlineSize(outline) {}
};

} // namespace engine
