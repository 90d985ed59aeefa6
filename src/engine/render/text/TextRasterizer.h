#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/text/FontFreeType.h"
#include "engine/render/text/TextLayout.h"

namespace engine {

/// Draws laid-out TrueType text, its outline and its shadow into one RGBA picture, so that a
/// label is a single textured quad however it is styled.
class TextRasterizer {
public:
    struct Rgba {
        uint8_t r = 255;
        uint8_t g = 255;
        uint8_t b = 255;
        uint8_t a = 255;
    };

    struct Style {
        Rgba text;
        /// Used when the font has an outline.
        Rgba outline{0, 0, 0, 255};
        bool shadow = false;
        Rgba shadowColor{0, 0, 0, 255};
        /// Shadow displacement in pixels, y up.
        float shadowOffsetX = 0.0f;
        float shadowOffsetY = 0.0f;
        /// Box-blur radius of the shadow in pixels.
        int shadowBlur = 0;
    };

    /// The picture: rows top to bottom, straight (not premultiplied) alpha. The text box (the
    /// laid-out lines, outline included) starts `boxLeft`, `boxTop` pixels into the picture
    /// and is `boxWidth` x `boxHeight`; the rest is room for the shadow.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        int boxLeft = 0;
        int boxTop = 0;
        int boxWidth = 0;
        int boxHeight = 0;
    };

    /// The size of the text box for a layout, without drawing anything.
    static void boxSize(const FontFreeType& font, const TextLayout::Result& layout, int& width,
                        int& height);

    static Image rasterize(FontFreeType& font, const TextLayout::Result& layout,
                           const Style& style);
};

} // namespace engine
