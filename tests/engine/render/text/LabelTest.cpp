/*
 * Tests Label from both font sources, through its size, its quads, its texture and the draw calls
 * that result. A bitmap label has one quad per visible glyph, cut from the font's page, so
 * positions can be computed by hand from the small font the fixture writes. A TrueType label is a
 * single quad showing a picture of the whole text, so those tests compare sizes and watch when
 * that picture is replaced. Quad positions have y growing upwards from the bottom of the label.
 */
#include "engine/render/text/Label.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using engine::Label;
using engine::TextHAlignment;
using engine::TextVAlignment;

class LabelTest : public testsupport::SceneFixture {
protected:
    // The base SetUp comes first, then the font and its page are written to folder(), where the
    // tests find them by bare file name.
    void SetUp() override {
        SceneFixture::SetUp();
        // A 64 x 32 page; 'A' is 10 x 12 drawn 2 below the line top, 'B' 8 x 12, both advance
        // 12; "AB" kerns by -3. No 'C'.
        folder().write("font_0.png", solidPng(64, 32, {255, 210, 1, 255}));
        folder().write(
            "test.fnt",
            "info face=\"t\" size=16\n"
            "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n"
            "page id=0 file=\"font_0.png\"\n"
            "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0\n"
            "char id=66 x=16 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=12 page=0\n"
            "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0\n"
            "kerning first=65 second=66 amount=-3\n");
    }
};

TEST_F(LabelTest, BitmapGlyphsSitAtTheirOffsetsFromThePen) {
    Label* label = Label::createWithBMFont("test.fnt", "AB\nA");
    ASSERT_TRUE(label);
    // Widest line: A (12) - 3 + B (12) = 21; two lines of 20.
    EXPECT_EQ(label->getContentSize(), engine::Size(21, 40));
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    const auto& quads = label->getQuads();
    // One quad for each of the three letters; the line break makes none.
    ASSERT_EQ(quads.size(), 3u);
    // 'A' of the first line: x = 0 + 1, top = 40 - 2.
    EXPECT_EQ(quads[0].tl.position, engine::Vec3(1, 38, 0));
    // The glyph is 10 x 12, so from the top left corner at (1, 38) it ends at 1 + 10 = 11 and 38 -
    // 12 = 26. Its texture coordinates run the other way, with v growing downwards from the top of
    // the page.
    EXPECT_EQ(quads[0].br.position, engine::Vec3(11, 26, 0));
    EXPECT_FLOAT_EQ(quads[0].br.texCoord.u, 10.0f / 64.0f);
    EXPECT_FLOAT_EQ(quads[0].br.texCoord.v, 12.0f / 32.0f);
    // 'B' after the kerned advance: 12 - 3.
    EXPECT_FLOAT_EQ(quads[1].tl.position.x, 9.0f);
    EXPECT_FLOAT_EQ(quads[1].tl.texCoord.u, 16.0f / 64.0f);
    // The second line's 'A' is one line height lower.
    EXPECT_FLOAT_EQ(quads[2].tl.position.y, 18.0f);
}

TEST_F(LabelTest, BitmapShadowGoesUnderTheTextInTheSameDrawCall) {
    engine::Scene* scene = runScene();
    Label* label = Label::createWithBMFont("test.fnt", "AB");
    label->enableShadow({0, 0, 0, 255}, {1, -1}, 1);
    label->setPosition(300, 300);
    scene->addChild(label);
    const auto& quads = label->getQuads();
    // Two letters and a shadow copy of each. The copies come first in the list so that the text is
    // drawn over them, which makes quads 0 and 2 the same 'A' in shadow and in text.
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].tl.color, engine::Color4B(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(quads[0].tl.position.x - quads[2].tl.position.x, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].tl.position.y - quads[2].tl.position.y, -1.0f);
    EXPECT_EQ(quads[2].tl.color, engine::Color4B(255, 255, 255, 255));
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    // Six indices, two triangles, for each of the four quads.
    EXPECT_EQ(draws[0].count, 4 * 6);
}

TEST_F(LabelTest, SizeFollowsTheTextAtOnceAndMissingGlyphsAreLogged) {
    Label* label = Label::createWithBMFont("test.fnt", "A");
    EXPECT_EQ(label->getContentSize(), engine::Size(12, 20));
    testsupport::LogCapture logs;
    label->setString("A CA");
    EXPECT_TRUE(logs.contains("has no glyph for U+0043"));
    // The missing 'C' takes no room: 12 for 'A', 6 for the space and 12 for the second 'A' make
    // 30.
    EXPECT_EQ(label->getContentSize(), engine::Size(30, 20));
    label->setString("");
    EXPECT_EQ(label->getContentSize(), engine::Size(0, 0));
    EXPECT_TRUE(label->getQuads().empty());
}

TEST_F(LabelTest, DimensionsAlignTheTextInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float left;
        float top;
    };
    // The free room is 100 - 12 = 88 across, counted from the advance and not from the 10 pixels
    // of ink, and 100 - 20 = 80 down. Centring takes half of each, so the line's top is at 60 and
    // the glyph's at 58; bottom alignment puts them at 20 and 18. The 1 in each left value is the
    // glyph's xoffset.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 1, 98},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 1 + 44, 60 - 2},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 1 + 88, 20 - 2},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithBMFont("test.fnt", "A");
        label->setDimensions(100, 100);
        label->setAlignment(c.h, c.v);
        EXPECT_EQ(label->getContentSize(), engine::Size(100, 100));
        ASSERT_EQ(label->getQuads().size(), 1u);
        EXPECT_FLOAT_EQ(label->getQuads()[0].tl.position.x, c.left);
        EXPECT_FLOAT_EQ(label->getQuads()[0].tl.position.y, c.top);
    }
}

// Sizes are compared with the label's own line height and not with fixed numbers, because they
// depend on the font.
TEST_F(LabelTest, TrueTypeLabelIsOnePictureOfItsLaidOutSize) {
    Label* one = Label::createWithTTF("Hello", TAVELORN_TEST_FONT, 40);
    Label* two = Label::createWithTTF("Hello\nworld", TAVELORN_TEST_FONT, 40);
    ASSERT_TRUE(one && two);
    EXPECT_GT(one->getContentSize().width, 60);
    EXPECT_NEAR(one->getContentSize().height, one->getLineHeight(), 1.0f);
    EXPECT_NEAR(two->getContentSize().height, 2 * two->getLineHeight(), 1.0f);
    engine::Texture2D* texture = one->getTextTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), static_cast<int>(one->getContentSize().width));
    ASSERT_EQ(one->getQuads().size(), 1u);
    // The picture's top left corner is at the label's left edge and full height, so without a
    // shadow it covers the content box exactly.
    EXPECT_EQ(one->getQuads()[0].tl.position, engine::Vec3(0, one->getContentSize().height, 0));

    // A shadow enlarges the picture, not the label.
    const engine::Size before = one->getContentSize();
    one->enableShadow({0, 0, 0, 255}, {4, -4}, 2);
    EXPECT_EQ(one->getContentSize(), before);
    // Each side gains the offset of 4 plus the blur of 2, on both sides whichever way the shadow
    // falls. The quad starts at -6 to keep the letters where they were.
    EXPECT_EQ(one->getTextTexture()->getPixelsWide(), static_cast<int>(before.width) + 2 * 6);
    EXPECT_FLOAT_EQ(one->getQuads()[0].tl.position.x, -6.0f);

    // A wrapping width as wide as the longest word breaks between the words.
    const float widest =
        Label::createWithTTF("three", TAVELORN_TEST_FONT, 40)->getContentSize().width;
    Label* wrapped = Label::createWithTTF(engine::TTFConfig(TAVELORN_TEST_FONT, 40),
                                          "one two three", TextHAlignment::CENTER, widest);
    // Each word gets a line of its own, so no two of them, with the space between, may fit into
    // the width of "three".
    EXPECT_EQ(wrapped->getStringNumLines(), 3);
    EXPECT_LE(wrapped->getContentSize().width, widest);
}

TEST_F(LabelTest, FadingATrueTypeLabelDoesNotDrawTheTextAgain) {
    engine::Scene* scene = runScene();
    Label* label = Label::createWithTTF("fade", TAVELORN_TEST_FONT, 30);
    label->setPosition(200, 200);
    scene->addChild(label);
    drawFrame();
    engine::Texture2D* texture = label->getTextTexture();
    // Counted after the first frame, so the label's own picture is included and any further
    // texture would show as a difference.
    const size_t textures = device_->getLiveTextureCount();
    // Five frames, at opacities 250, 200, 150, 100 and 50. The value has to arrive in the alpha of
    // the quad's vertices while the same texture stays bound.
    for (int opacity = 250; opacity > 0; opacity -= 50) {
        label->setOpacity(static_cast<uint8_t>(opacity));
        const auto& draws = drawFrame();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].texture, texture->getName());
        EXPECT_EQ(label->getQuads()[0].tl.color.a, opacity);
    }
    EXPECT_EQ(label->getTextTexture(), texture);
    EXPECT_EQ(device_->getLiveTextureCount(), textures);
    // A new text of another size makes a new picture; the old one is released.
    label->setString("a much longer text");
    drawFrame();
    // The old pointer is only compared here, never followed, since its texture is expected to be
    // gone.
    EXPECT_NE(label->getTextTexture(), texture);
    // An unchanged count means one picture came and one went; a leaked old one would make it one
    // higher.
    EXPECT_EQ(device_->getLiveTextureCount(), textures);
}

TEST_F(LabelTest, OutlineWidensTheBoxByItsWidthOnEachSide) {
    Label* plain = Label::createWithTTF("O", TAVELORN_TEST_FONT, 40);
    Label* outlined = Label::createWithTTF("O", TAVELORN_TEST_FONT, 40);
    outlined->enableOutline({112, 160, 230, 255}, 2);
    EXPECT_EQ(outlined->getTTFConfig().outlineSize, 2);
    // A width of 2 on the left and on the right gives 4, and the same holds for top and bottom.
    // The size must return to the plain one once the effect is taken off.
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 4);
    EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 4);
    outlined->disableEffect();
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
    testsupport::LogCapture logs;
    // On a bitmap label the request is only logged; the label is still created.
    Label::createWithBMFont("test.fnt", "A")->enableOutline({0, 0, 0, 255}, 1);
    EXPECT_TRUE(logs.contains("has no outline"));
}

TEST_F(LabelTest, MissingFontsGiveNoLabel) {
    testsupport::LogCapture logs;
    EXPECT_EQ(Label::createWithTTF("x", "no_such_font.ttf", 20), nullptr);
    EXPECT_EQ(Label::createWithBMFont("no_such_font.fnt", "x"), nullptr);
    // The description itself is complete, with a common line, page 0 and one glyph inside it, so
    // the parser has no reason to refuse it. What fails is loading the picture it names, and the
    // log has to give both names.
    folder().write("pageless.fnt", "common lineHeight=20 base=16 scaleW=64 scaleH=32\n"
                                   "page id=0 file=\"gone.png\"\n"
                                   "char id=65 x=0 y=0 width=1 height=1 xadvance=1 page=0\n");
    EXPECT_EQ(Label::createWithBMFont("pageless.fnt", "x"), nullptr);
    EXPECT_TRUE(logs.contains("page 'gone.png' of bitmap font 'pageless.fnt' cannot be loaded"));
}

} // namespace
