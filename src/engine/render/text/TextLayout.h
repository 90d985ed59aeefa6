#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/text/TextHAlignment.h"

namespace engine {

/// Line breaking and horizontal placement of a text, independent of how glyphs look. Both
/// label kinds (TrueType and bitmap font) lay out through it, so they break and align alike.
///
/// Units are the font's pixels; x grows to the right. Lines are split at '\n'; with a maximum
/// width they are also broken before the word that would overflow (the spaces at a soft break
/// are dropped), and a single word wider than the maximum is broken between characters.
class TextLayout {
public:
    /// How far the pen moves for a character, and the kerning added between a pair.
    struct Metrics {
        std::function<float(char32_t)> advance;
        std::function<float(char32_t left, char32_t right)> kerning;
    };

    struct Glyph {
        char32_t code = 0;
        /// Pen position of the glyph's origin from the left edge of the laid-out box.
        float x = 0.0f;
        int line = 0;
    };

    struct Result {
        std::vector<Glyph> glyphs;
        /// Width of each line, from its first pen position to the pen after its last glyph.
        std::vector<float> lineWidths;
        /// The box the lines were aligned in: the given box width, else the widest line.
        float width = 0.0f;
        int lineCount() const { return static_cast<int>(lineWidths.size()); }
    };

    /// Lays out `text`. `maxLineWidth` <= 0 means no soft breaks. `boxWidth` > 0 aligns lines
    /// inside that width; otherwise inside the widest line. An empty text has one empty line.
    static Result layout(const std::u32string& text, const Metrics& metrics, float maxLineWidth,
                         TextHAlignment alignment, float boxWidth = 0.0f);
};

} // namespace engine
