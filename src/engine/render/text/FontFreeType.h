#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// One TrueType face rasterised at one pixel size through FreeType, with an optional outline
/// of a given width. Glyphs are rendered on first use and kept.
///
/// Metrics are in pixels, y up from the baseline. Main thread only (FreeType handles are not
/// shared between threads).
class FontFreeType {
public:
    /// A coverage mask (0..255 per pixel, rows top to bottom) placed relative to the pen: its
    /// top-left pixel is `left` right of the pen and `top` above the baseline.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        std::vector<uint8_t> coverage;
    };

    struct Glyph {
        float advance = 0.0f;
        Bitmap fill;
        /// The ring around the fill, when the font has an outline; empty otherwise.
        Bitmap outline;
    };

    ~FontFreeType();
    FontFreeType(const FontFreeType&) = delete;
    FontFreeType& operator=(const FontFreeType&) = delete;

    /// The face for a font file found through the search paths, at `pixelSize` (rounded, at
    /// least 1) with an outline of `outlineSize` pixels (0 for none). Faces are shared and kept
    /// for the life of the process. Null (logged) when the file is missing or not a font.
    static std::shared_ptr<FontFreeType> create(const std::string& fontFile, float pixelSize,
                                                int outlineSize = 0);
    /// A face from font bytes; `name` is used in log lines. Not cached.
    static std::shared_ptr<FontFreeType> createFromMemory(std::vector<uint8_t> data,
                                                          float pixelSize, int outlineSize,
                                                          const std::string& name);

    /// The glyph of a code point; a code point the face lacks gives the face's missing-glyph
    /// shape. Control characters have no ink and no advance.
    const Glyph& glyph(char32_t code);
    /// Horizontal kerning between two characters, in pixels.
    float kerning(char32_t left, char32_t right) const;

    int pixelSize() const { return pixelSize_; }
    int outlineSize() const { return outlineSize_; }
    /// Distance from the line's top to the baseline, and from the baseline to the line's bottom.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }

private:
    struct Handles;
    FontFreeType();
    bool init(std::vector<uint8_t> data, float pixelSize, int outlineSize, const std::string& name);
    Glyph render(char32_t code) const;

    std::unique_ptr<Handles> handles_;
    std::vector<uint8_t> data_;
    std::string name_;
    int pixelSize_ = 0;
    int outlineSize_ = 0;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

} // namespace engine
