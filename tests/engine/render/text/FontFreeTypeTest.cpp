/*
 * Exercises glyph rendering from a real font file and the painting of laid-out text into an RGBA
 * image. Font bytes are read from disk and handed to FontFreeType, whose advances and kerning feed
 * TextLayout; the resulting layout goes with a Style to TextRasterizer. Because exact pixels
 * depend on the font, the image tests classify pixels by colour and compare the boxes that enclose
 * each class.
 */
#include "engine/render/text/FontFreeType.h"
#include "engine/render/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace {

using engine::FontFreeType;
using engine::TextLayout;
using engine::TextRasterizer;

// A file that cannot be opened gives an empty vector, which createFromMemory refuses, so the tests
// see a null font rather than a read error. The two iterators in the braces do not convert to
// bytes, so they select the vector's range constructor.
std::vector<uint8_t> testFontBytes() {
    std::ifstream in(TAVELORN_TEST_FONT, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<FontFreeType> testFont(float size, int outline = 0) {
    return FontFreeType::createFromMemory(testFontBytes(), size, outline, "test font");
}

// Both metrics callbacks hold the font by reference, which is enough because the layout is
// finished before this returns. A maximum width of 0 turns wrapping off, so only '\n' starts a new
// line.
TextLayout::Result layoutFor(FontFreeType& font, const std::u32string& text) {
    const TextLayout::Metrics metrics{[&](char32_t c) { return font.glyph(c).advance; },
                                      [&](char32_t a, char32_t b) { return font.kerning(a, b); }};
    return TextLayout::layout(text, metrics, 0, engine::TextHAlignment::LEFT);
}

TEST(FontFreeType, RendersGlyphsWithInkAndMetrics) {
    const auto font = testFont(32);
    ASSERT_TRUE(font) << "test font missing: " << TAVELORN_TEST_FONT;
    EXPECT_GT(font->ascender(), 20.0f);
    EXPECT_GT(font->descender(), 0.0f);
    // One pixel of slack, so that rounding in the three metrics does not fail the check.
    EXPECT_GE(font->lineHeight(), font->ascender() + font->descender() - 1.0f);

    const FontFreeType::Glyph& h = font->glyph(U'H');
    EXPECT_GT(h.advance, 10.0f);
    EXPECT_GT(h.fill.width, 0);
    EXPECT_NEAR(h.fill.top, 23, 2); // cap height of a 32-pixel face
    EXPECT_TRUE(h.outline.coverage.empty());
    EXPECT_EQ(font->glyph(U' ').fill.width, 0);
    EXPECT_GT(font->glyph(U' ').advance, 0.0f);
    EXPECT_EQ(font->glyph(U'\n').advance, 0.0f);
}

TEST(FontFreeType, OutlineSurroundsTheFill) {
    const auto font = testFont(32, 3);
    ASSERT_TRUE(font);
    const FontFreeType::Glyph& o = font->glyph(U'O');
    // An outline of 3 on both sides should add about 6; asking for 5, and for 2 on the left,
    // leaves a pixel for rounding. The line height has no such slack and grows by exactly 2 * 3.
    EXPECT_GE(o.outline.width, o.fill.width + 5);
    EXPECT_GE(o.outline.height, o.fill.height + 5);
    EXPECT_LE(o.outline.left, o.fill.left - 2);
    EXPECT_EQ(font->lineHeight(), testFont(32)->lineHeight() + 6.0f);
}

TEST(FontFreeType, RefusesWhatIsNotAFont) {
    testsupport::LogCapture logs;
    EXPECT_FALSE(FontFreeType::createFromMemory({}, 20, 0, "empty.ttf"));
    EXPECT_TRUE(logs.contains("empty.ttf is empty or missing"));
    std::vector<uint8_t> truncated = testFontBytes();
    // A hundred bytes get past the check for empty data, so the refusal has to come from reading
    // the font itself.
    truncated.resize(100);
    EXPECT_FALSE(FontFreeType::createFromMemory(truncated, 20, 0, "cut.ttf"));
    EXPECT_TRUE(logs.contains("cut.ttf is not a font"));
    EXPECT_FALSE(FontFreeType::create("no_such_font.ttf", 20));
}

// Finds the box of pixels whose alpha passes a threshold.
struct Box {
    // The start values describe an empty box: the minima exceed any coordinate used here and the
    // maxima are -1. A negative maxX therefore means that no pixel matched.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
};

// Scans every pixel and widens the box to include those the predicate accepts; it gets a pointer
// to the four RGBA bytes. Both ends are inclusive, and y grows downwards with the rows.
template <typename Pred>
Box inkBox(const TextRasterizer::Image& image, Pred pred) {
    Box box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            if (pred(p)) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}

TEST(TextRasterizer, DrawsTextInItsColourInsideTheBox) {
    const auto font = testFont(40);
    ASSERT_TRUE(font);
    TextRasterizer::Style style;
    style.text = {200, 10, 20, 255};
    const auto layout = layoutFor(*font, U"HH\nH");
    const TextRasterizer::Image image = TextRasterizer::rasterize(*font, layout, style);
    EXPECT_EQ(image.width, image.boxWidth);
    EXPECT_EQ(image.boxHeight, static_cast<int>(std::ceil(font->lineHeight() * 2)));
    const Box red = inkBox(image, [](const uint8_t* p) { return p[3] > 200 && p[0] > 190; });
    ASSERT_GE(red.maxX, 0);
    // Two lines of ink: the lower line starts below the first line's height.
    EXPECT_LT(red.minY, font->lineHeight());
    EXPECT_GT(red.maxY, font->lineHeight());
    // Straight alpha: even edge pixels keep the full text colour.
    const Box anyInk = inkBox(image, [](const uint8_t* p) { return p[3] > 0 && p[0] < 190; });
    // Premultiplied colour would fail here: a half covered edge pixel would hold a red of about
    // 100 instead of 200 and be picked up by the predicate.
    EXPECT_LT(anyInk.maxX, 0);
}

TEST(TextRasterizer, ShadowFallsAtItsOffsetAndOutlineAroundTheText) {
    const auto font = testFont(40, 2);
    ASSERT_TRUE(font);
    TextRasterizer::Style style;
    style.text = {255, 255, 255, 255};
    style.outline = {0, 0, 255, 255};
    style.shadow = true;
    style.shadowColor = {0, 0, 0, 255};
    style.shadowOffsetX = 6;
    style.shadowOffsetY = -6; // down
    const TextRasterizer::Image image =
        TextRasterizer::rasterize(*font, layoutFor(*font, U"I"), style);
    EXPECT_EQ(image.boxLeft, 6);
    // The margin of 6 is added on both sides although the shadow falls only to the right, hence 12
    // in all and a box that starts at 6.
    EXPECT_EQ(image.width, image.boxWidth + 12);
    // No pixel can pass two of these tests: white needs high red, blue needs low red with high
    // blue, and shadow needs all three channels low.
    const auto isWhite = [](const uint8_t* p) { return p[3] == 255 && p[0] > 250 && p[2] > 250; };
    const auto isBlue = [](const uint8_t* p) { return p[3] == 255 && p[0] < 10 && p[2] > 250; };
    const auto isShadow = [](const uint8_t* p) {
        return p[3] > 200 && p[0] < 10 && p[1] < 10 && p[2] < 10;
    };
    const Box white = inkBox(image, isWhite);
    const Box blue = inkBox(image, isBlue);
    const Box shadow = inkBox(image, isShadow);
    // These must hold before the boxes are compared. An empty white box, with its huge minX and a
    // maxX of -1, would let the two blue checks below pass without any white pixel.
    ASSERT_GE(white.maxX, 0);
    ASSERT_GE(blue.maxX, 0);
    ASSERT_GE(shadow.maxX, 0);
    EXPECT_LT(blue.minX, white.minX);
    EXPECT_GT(blue.maxX, white.maxX);
    // The shadow's visible part sticks out right of and below the outlined glyph.
    EXPECT_GT(shadow.maxX, blue.maxX);
    EXPECT_GT(shadow.maxY, blue.maxY);
}

} // namespace
