/*
 * Tests line breaking, alignment and kerning in TextLayout, then the UTF-8 decoder that yields the
 * same kind of char32_t text. Layout gets its widths from callbacks, so fixed made-up metrics
 * replace a font and each expected position can be worked out by hand. The breaking cases look
 * only at which characters land on which line; the later tests look at x positions and widths.
 */
#include "engine/render/text/TextLayout.h"
#include "engine/render/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::TextHAlignment;
using engine::TextLayout;

// Letters advance 10, spaces 5; "AV" kerns by -3.
TextLayout::Metrics fixedMetrics() {
    return {[](char32_t c) { return c == U' ' ? 5.0f : 10.0f; },
            [](char32_t a, char32_t b) { return a == U'A' && b == U'V' ? -3.0f : 0.0f; }};
}

// Rebuilds the text of each line from the glyphs' line numbers. Sizing the list by lineCount()
// first keeps lines without glyphs as empty strings, such as the one after a final '\n'.
std::vector<std::u32string> linesOf(const TextLayout::Result& result) {
    std::vector<std::u32string> lines(result.lineCount());
    for (const TextLayout::Glyph& g : result.glyphs) {
        lines[g.line].push_back(g.code);
    }
    return lines;
}

// A maxWidth of 0 means no wrapping. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct BreakCase {
    const char* name;
    std::u32string text;
    float maxWidth;
    std::vector<std::u32string> lines;
};

class LineBreaking : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, SplitsWhereExpected) {
    const BreakCase& c = GetParam();
    const TextLayout::Result result =
        TextLayout::layout(c.text, fixedMetrics(), c.maxWidth, TextHAlignment::LEFT);
    EXPECT_EQ(linesOf(result), c.lines);
}

// With letters of 10, a width of 30 holds three. A word that is too long is first moved to a line
// of its own and only then cut: "a bcdef" gives "a", "bcd", "ef" and does not fill up the line of
// the "a". A line may be exactly as wide as the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    testing::Values(
        BreakCase{"Empty", U"", 0, {U""}},
        BreakCase{"HardBreaks", U"ab\ncd\n", 0, {U"ab", U"cd", U""}},
        BreakCase{"SpacesKeptWithoutWrap", U"tap right \n to", 0, {U"tap right ", U" to"}},
        // "aa bb" is 45 wide: with 40 the second word moves down and the space is dropped.
        BreakCase{"SoftBreakDropsSpace", U"aa bb", 40, {U"aa", U"bb"}},
        BreakCase{"FitsExactly", U"aa bb", 45, {U"aa bb"}},
        BreakCase{"LongWordSplitByCharacters", U"abcdefg", 30, {U"abc", U"def", U"g"}},
        BreakCase{"LongWordAfterShortOne", U"a bcdef", 30, {U"a", U"bcd", U"ef"}},
        BreakCase{"WrapInsideHardLines", U"aa bb\ncc", 40, {U"aa", U"bb", U"cc"}}),
    [](const testing::TestParamInfo<BreakCase>& testCase) { return testCase.param.name; });

TEST(TextLayout, AlignsLinesInsideTheWidestLine) {
    const std::u32string text = U"aaaa\naa";
    struct Case {
        TextHAlignment alignment;
        float secondLineX;
    };
    for (const Case c : {Case{TextHAlignment::LEFT, 0.0f}, Case{TextHAlignment::CENTER, 10.0f},
                         Case{TextHAlignment::RIGHT, 20.0f}}) {
        const TextLayout::Result result = TextLayout::layout(text, fixedMetrics(), 0, c.alignment);
        // The line break leaves no glyph, so 4 + 2 remain and index 4 is the first of the second
        // line. That line is 20 wide inside 40, which leaves 10 when centred and 20 when set
        // right.
        ASSERT_EQ(result.glyphs.size(), 6u);
        EXPECT_FLOAT_EQ(result.width, 40.0f);
        EXPECT_FLOAT_EQ(result.glyphs[0].x, 0.0f);
        EXPECT_FLOAT_EQ(result.glyphs[4].x, c.secondLineX);
    }
}

TEST(TextLayout, AlignsInsideAGivenBox) {
    // The box of 100 replaces the widest line as the reference: the text is 20 wide, so it starts
    // at 80.
    const TextLayout::Result result =
        TextLayout::layout(U"aa", fixedMetrics(), 0, TextHAlignment::RIGHT, 100.0f);
    EXPECT_FLOAT_EQ(result.width, 100.0f);
    EXPECT_FLOAT_EQ(result.glyphs[0].x, 80.0f);
    EXPECT_FLOAT_EQ(result.glyphs[1].x, 90.0f);
}

TEST(TextLayout, AppliesKerningBetweenPairs) {
    const TextLayout::Result result =
        TextLayout::layout(U"AVA", fixedMetrics(), 0, TextHAlignment::LEFT);
    // 10 - 3 = 7 for the 'V', then a plain 10 more, because "VA" is not a kerned pair. The line
    // width includes the kerning: 30 - 3 = 27.
    EXPECT_FLOAT_EQ(result.glyphs[1].x, 7.0f);
    EXPECT_FLOAT_EQ(result.glyphs[2].x, 17.0f);
    EXPECT_FLOAT_EQ(result.lineWidths[0], 27.0f);
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // A sequence that is whole but forbidden, such as the overlong or the surrogate one, becomes a
    // single U+FFFD. One that breaks off is replaced up to the byte that does not fit, and
    // decoding resumes there: E2 is replaced, 28 is kept as '(' and the stray A1 is replaced in
    // turn.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC3", U"a\uFFFD"},              // truncated
        {"\xC0\xAF", U"\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD"},        // surrogate
        {"\x80z", U"\uFFFDz"},              // stray continuation
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"}, // broken in the middle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Utf8::decode(c.bytes), c.expected) << c.bytes;
    }
}

} // namespace
