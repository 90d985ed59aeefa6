/*
 * Renders a text as float coverage masks and blends them into bytes at the end. rasterize() sizes
 * the picture, stamps the glyphs into a fill mask and, for an outlined font, a ring mask, then
 * derives the shadow from both. The masks share the picture's dimensions, so one index addresses
 * the same pixel in each. Colours come in only in the last loop, which lays shadow, outline and
 * text over one another.
 */
#include "engine/render/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Texture size every renderer accepts; text beyond it is cut rather than failing the label.
constexpr int MAX_SIDE = 4096;

// Copies one glyph's coverage into the mask, scaled to 0..1. bitmap.top counts upwards from the
// baseline, so with a baseline of 20 and a top of 12 the first row lands on y = 8. Cells outside
// the mask are skipped one by one, which is what cuts text at the picture's edge.
void stamp(const FontFreeType::Bitmap& bitmap, int penX, int baselineY, int width, int height,
           std::vector<float>& mask) {
    for (int row = 0; row < bitmap.height; ++row) {
        const int y = baselineY - bitmap.top + row;
        if (y < 0 || y >= height) {
            continue;
        }
        for (int column = 0; column < bitmap.width; ++column) {
            const int x = penX + bitmap.left + column;
            if (x < 0 || x >= width) {
                continue;
            }
            float& cell = mask[static_cast<size_t>(y) * width + x];
            // Overlapping glyphs keep the larger coverage; a sum could pass 1 and darken the
            // places where neighbours touch.
            cell = std::max(
                cell, bitmap.coverage[static_cast<size_t>(row) * bitmap.width + column] / 255.0f);
        }
    }
}

// One separable box blur; radius 0 leaves the mask as it is.
void boxBlur(std::vector<float>& mask, int width, int height, int radius) {
    if (radius <= 0) {
        return;
    }
    std::vector<float> line;
    // The divisor is the full window even at the borders, so cells beyond the edge count as empty.
    // With radius 2, a lone cell of 1.0 becomes 0.2 in five cells of its row.
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        // The sums must read unblurred values, so the row is copied before the mask is
        // overwritten.
        line.assign(mask.begin() + static_cast<size_t>(y) * width,
                    mask.begin() + static_cast<size_t>(y + 1) * width);
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            for (int k = std::max(0, x - radius); k <= std::min(width - 1, x + radius); ++k) {
                sum += line[k];
            }
            mask[static_cast<size_t>(y) * width + x] = sum * scale;
        }
    }
    // The second pass runs down the columns of the first result; the lone cell above ends as 0.04
    // over a 5x5 square.
    for (int x = 0; x < width; ++x) {
        line.resize(height);
        for (int y = 0; y < height; ++y) {
            line[y] = mask[static_cast<size_t>(y) * width + x];
        }
        for (int y = 0; y < height; ++y) {
            float sum = 0.0f;
            for (int k = std::max(0, y - radius); k <= std::min(height - 1, y + radius); ++k) {
                sum += line[k];
            }
            mask[static_cast<size_t>(y) * width + x] = sum * scale;
        }
    }
}

// A colour being built up, with channels from 0 to 1 and not multiplied by alpha. It starts fully
// transparent.
struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
};

// Straight-alpha "source over destination".
void over(Pixel& dst, const TextRasterizer::Rgba& colour, float coverage) {
    const float a = coverage * colour.a / 255.0f;
    // Leaving here also keeps outA above zero for the division in mix.
    if (a <= 0.0f) {
        return;
    }
    // White at half coverage over opaque black gives a = 0.5, outA = 1 and channels of 0.5, which
    // toByte turns into 128.
    const float outA = a + dst.a * (1.0f - a);
    const auto mix = [&](float source, float destination) {
        return (source / 255.0f * a + destination * dst.a * (1.0f - a)) / outA;
    };
    dst.r = mix(colour.r, dst.r);
    dst.g = mix(colour.g, dst.g);
    dst.b = mix(colour.b, dst.b);
    dst.a = outA;
}

// Clamps before narrowing, since a value slightly above 1 would otherwise wrap round to a dark
// byte.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

} // namespace

void TextRasterizer::boxSize(const FontFreeType& font, const TextLayout::Result& layout, int& width,
                             int& height) {
    // The outline sticks out on both sides: a layout 100.3 wide with an outline of 2 gives 101 + 4
    // = 105.
    width = static_cast<int>(std::ceil(layout.width)) + 2 * font.outlineSize();
    height = static_cast<int>(std::ceil(font.lineHeight() * layout.lineCount()));
}

TextRasterizer::Image TextRasterizer::rasterize(FontFreeType& font,
                                                const TextLayout::Result& layout,
                                                const Style& style) {
    Image image;
    boxSize(font, layout, image.boxWidth, image.boxHeight);
    int margin = 0;
    if (style.shadow) {
        // The same margin goes on all four sides, wide enough for the larger offset plus the blur:
        // blur 3 with offsets 2 and -4.5 gives 3 + 5 = 8.
        margin = std::max(0, style.shadowBlur) +
                 static_cast<int>(std::ceil(
                     std::max(std::fabs(style.shadowOffsetX), std::fabs(style.shadowOffsetY))));
    }
    image.boxLeft = margin;
    image.boxTop = margin;
    // The lower bound of 1 gives even an empty text a picture with a pixel in it.
    image.width = std::clamp(image.boxWidth + 2 * margin, 1, MAX_SIDE);
    image.height = std::clamp(image.boxHeight + 2 * margin, 1, MAX_SIDE);
    const size_t cells = static_cast<size_t>(image.width) * image.height;

    std::vector<float> fill(cells, 0.0f);
    // An empty ring means the font has no outline; the later steps test for that instead of asking
    // the font again.
    std::vector<float> ring(font.outlineSize() > 0 ? cells : 0, 0.0f);
    for (const TextLayout::Glyph& placed : layout.glyphs) {
        const FontFreeType::Glyph& glyph = font.glyph(placed.code);
        const int penX = margin + font.outlineSize() + static_cast<int>(std::lround(placed.x));
        const int baseline =
            margin +
            static_cast<int>(std::lround(font.lineHeight() * placed.line + font.ascender()));
        stamp(glyph.fill, penX, baseline, image.width, image.height, fill);
        if (!ring.empty()) {
            stamp(glyph.outline, penX, baseline, image.width, image.height, ring);
        }
    }

    std::vector<float> shadow;
    if (style.shadow) {
        shadow.assign(cells, 0.0f);
        const int dx = static_cast<int>(std::lround(style.shadowOffsetX));
        // Offsets point up while rows count down, hence the minus: an offset of -2 moves the
        // shadow two rows down.
        const int dy = -static_cast<int>(std::lround(style.shadowOffsetY));
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int sx = x - dx;
                const int sy = y - dy;
                if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) {
                    continue;
                }
                const size_t from = static_cast<size_t>(sy) * image.width + sx;
                // The shadow is cast by the whole silhouette, so each cell takes the stronger of
                // text and outline.
                shadow[static_cast<size_t>(y) * image.width + x] =
                    std::max(fill[from], ring.empty() ? 0.0f : ring[from]);
            }
        }
        boxBlur(shadow, image.width, image.height, style.shadowBlur);
    }

    image.rgba.resize(cells * 4);
    // The order matters: the text goes last because it has to cover the part of the outline mask
    // that lies beneath it.
    for (size_t i = 0; i < cells; ++i) {
        Pixel pixel;
        if (!shadow.empty()) {
            over(pixel, style.shadowColor, shadow[i]);
        }
        if (!ring.empty()) {
            over(pixel, style.outline, ring[i]);
        }
        over(pixel, style.text, fill[i]);
        image.rgba[i * 4 + 0] = toByte(pixel.r);
        image.rgba[i * 4 + 1] = toByte(pixel.g);
        image.rgba[i * 4 + 2] = toByte(pixel.b);
        image.rgba[i * 4 + 3] = toByte(pixel.a);
    }
    return image;
}

} // namespace engine
