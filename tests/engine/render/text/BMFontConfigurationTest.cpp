/*
 * Checks that BMFontConfiguration::parse turns the text form of a bitmap font into metrics, pages,
 * glyphs and kerning pairs, and how it takes damaged input. kFont is the sound sample that the
 * first two tests share, the second with faulty lines added at its end. A bad char or page line
 * costs only itself and a log message, while a text without a usable common line, page 0 or glyphs
 * gives an empty result.
 */
#include "engine/render/text/BMFontConfiguration.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace {

using engine::BMFontConfiguration;

// Padded columns, a space inside the quoted page name and \r\n endings that change to \n halfway
// all have to parse alike. The text is nine lines long, which fixes the line numbers the next test
// expects in its log messages.
const char* const kFont =
    "info face=\"Test Face\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
    "smooth=1 aa=1 padding=1,1,1,1 spacing=2,2 outline=0\r\n"
    "common lineHeight=40 base=30 scaleW=128 scaleH=64 pages=1 packed=0\r\n"
    "page id=0 file=\"my font_0.png\"\r\n"
    "chars count=3\r\n"
    "char id=65   x=0    y=0    width=20   height=24   xoffset=1    yoffset=6    xadvance=22  "
    "page=0  chnl=15\r\n"
    "char id=86 x=20 y=0 width=18 height=24 xoffset=0 yoffset=6 xadvance=19 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

TEST(BMFontConfiguration, ReadsCommonPagesGlyphsAndKerning) {
    const auto font = BMFontConfiguration::parse(kFont, "test.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight(), 40);
    EXPECT_EQ(font->base(), 30);
    EXPECT_EQ(font->scaleW(), 128);
    ASSERT_EQ(font->pages().size(), 1u);
    EXPECT_EQ(font->pages()[0], "my font_0.png");
    ASSERT_EQ(font->glyphCount(), 3u);
    const BMFontConfiguration::Glyph* a = font->glyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 20);
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, 6);
    EXPECT_EQ(a->xAdvance, 22);
    EXPECT_EQ(font->glyph(U'B'), nullptr);
    EXPECT_EQ(font->kerning(U'A', U'V'), -2);
    // Pairs are ordered: 65 then 86 was given -2, the reverse has no entry and so counts as 0.
    EXPECT_EQ(font->kerning(U'V', U'A'), 0);
}

TEST(BMFontConfiguration, SkipsBadLinesAndKeepsTheRest) {
    // The added lines are numbers 10 to 13. "zz" is no number, glyph 67 reaches 120 + 20 = 140 on
    // a page 128 wide, and glyph 68 names page 3 where the only page is 0.
    const std::string text = std::string(kFont) +
                             "char id=66 x=zz y=0 width=1 height=1 xoffset=0 yoffset=0 "
                             "xadvance=1 page=0\n"
                             "char id=67 x=120 y=0 width=20 height=10 xoffset=0 yoffset=0 "
                             "xadvance=1 page=0\n"
                             "char id=68 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 "
                             "xadvance=1 page=3\n"
                             "page id=1 file=\"unclosed\n";
    testsupport::LogCapture logs;
    const auto font = BMFontConfiguration::parse(text, "test.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphCount(), 3u);
    EXPECT_TRUE(logs.contains("test.fnt:10: malformed 'char'"));
    EXPECT_TRUE(logs.contains("glyph 67 lies outside its page"));
    EXPECT_TRUE(logs.contains("glyph 68 lies outside its page"));
    EXPECT_TRUE(logs.contains("test.fnt:13: unclosed quote"));
}

TEST(BMFontConfiguration, RefusesFilesWithoutTheEssentials) {
    struct Case {
        const char* text;
        const char* log;
    };
    // The fourth case lacks both a page and glyphs and still expects the page message, so the page
    // check has to come before the glyph check.
    const Case cases[] = {
        {"", "no valid 'common' line"},
        {"page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1\n",
         "no valid 'common' line"},
        {"common lineHeight=0 base=0 scaleW=1 scaleH=1\n", "no valid 'common' line"},
        {"common lineHeight=10 base=8 scaleW=16 scaleH=16\n", "no page 0"},
        {"common lineHeight=10 base=8 scaleW=16 scaleH=16\npage id=0 file=\"a.png\"\n",
         "no glyphs"},
        {"common lineHeight=10 base=8 scaleW=16 scaleH=16\npage id=999 file=\"a.png\"\n",
         "no page 0"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, because several expect the same message and an earlier one
        // could otherwise supply it.
        testsupport::LogCapture logs;
        EXPECT_FALSE(BMFontConfiguration::parse(c.text, "bad.fnt")) << c.text;
        EXPECT_TRUE(logs.contains(c.log)) << c.text;
    }
}

} // namespace
