/*
 * Checks the size that text and image widgets take from their content, and what they do when a
 * font or picture cannot be found. Sizes are read straight after each change with no frame in
 * between, so the widgets must update them within the call itself. Only the drawing check needs
 * the scene.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "engine/render/text/Label.h"
#include "engine/ui/ImageView.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using engine::Size;
using engine::ui::ImageView;
using engine::ui::Text;

class TextTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = runScene();
    }

    engine::Scene* scene = nullptr;
};

TEST_F(TextTest, ATextIsAsLargeAsItsLaidOutLabelOrItsArea) {
    Text* text = Text::create("watch an ad to\ncontinue ?", TAVELORN_TEST_FONT, 40);
    ASSERT_NE(text, nullptr);
    const Size twoLines = text->getContentSize();
    EXPECT_EQ(twoLines, text->getVirtualRenderer()->getContentSize());
    // Two lines at font size 40 must stand higher than one and a half, which shows that the line
    // break counts.
    EXPECT_GT(twoLines.height, 60.0f);
    text->setString("");
    EXPECT_FLOAT_EQ(text->getContentSize().width, 0.0f);
    text->setString("pause");
    const float small = text->getContentSize().width;
    text->setFontSize(80);
    // Twice the font size should about double the width; 1.5 leaves room for rounding of the
    // glyphs.
    EXPECT_GT(text->getContentSize().width, 1.5f * small);
    text->setTextAreaSize({300, 100});
    // A set area replaces the measured size, whatever the text needs.
    EXPECT_EQ(text->getContentSize(), Size(300, 100));
    text->setTextColor({51, 34, 18, 255});
    EXPECT_EQ(text->getTextColor(), engine::Color4B(51, 34, 18, 255));
}

TEST_F(TextTest, MissingFontsAndPicturesAreLoggedAndTakeNoSpace) {
    testsupport::LogCapture log;
    Text* text = Text::create("x", "no_such_font.ttf", 40);
    // A missing font or picture still gives a usable widget of size zero, not null; the log names
    // what was not found.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getContentSize(), Size(0, 0));
    EXPECT_TRUE(log.contains("no_such_font.ttf"));
    ImageView* image = ImageView::create("no_such_frame.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(0, 0));
    EXPECT_TRUE(log.contains("ImageView: no picture \"no_such_frame.png\""));
}

TEST_F(TextTest, AnImageViewTakesItsPicturesSize) {
    engine::Texture2D* texture = addFrame("thunder_price.png", 30, 40);
    addFrame("thunders.png", 50, 20);
    ImageView* image = ImageView::create("thunder_price.png");
    EXPECT_EQ(image->getContentSize(), Size(30, 40));
    scene->addChild(image);
    // The image is the only thing drawn, from the texture that addFrame() made for it.
    EXPECT_EQ(drawnTextures(), std::vector<engine::RenderDevice::Handle>{texture->getName()});
    // Loading another picture resizes the widget at once.
    image->loadTexture("thunders.png");
    EXPECT_EQ(image->getContentSize(), Size(50, 20));
    EXPECT_EQ(image->getImageName(), "thunders.png");
}

} // namespace
