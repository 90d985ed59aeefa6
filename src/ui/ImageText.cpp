/*
 * Builds a horizontal row of picture and text inside a plain widget and keeps both sized to their
 * content. init() creates the pieces and ends with fitRow(); setText() calls it again, since a new
 * string changes the width.
 */
#include "ui/ImageText.h"

#include "app/shared/Colors.h"
#include "app/shared/Constants.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace tavelorn {

using engine::ui::LinearLayoutParameter;

ImageText* ImageText::create(const std::string& imageName, const std::string& text,
                             float fontSize) {
    return engine::createObjectWith(
        new ImageText(), [&](ImageText& widget) { return widget.init(imageName, text, fontSize); });
}

bool ImageText::init(const std::string& imageName, const std::string& text, float fontSize) {
    if (!Widget::init()) {
        return false;
    }
    row_ = engine::ui::Layout::create();
    image_ = engine::ui::ImageView::create(imageName, TextureResType::PLIST);
    text_ = engine::ui::Text::create(text, ttf_font_name, fontSize);
    // All three pieces are required: fitRow() and the setters use them without checks.
    if (row_ == nullptr || image_ == nullptr || text_ == nullptr) {
        return false;
    }
    row_->setLayoutType(engine::ui::Layout::Type::HORIZONTAL);

    image_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    image_->setLayoutParameter(
        LinearLayoutParameter(LinearLayoutParameter::Gravity::CENTER_VERTICAL));
    // A horizontal layout places its children in the order they are added, so the picture must go
    // in before the text.
    row_->addChild(image_);

    const auto& brown = dark_brown_color_4b;
    text_->setTextColor(engine::Color4B(brown.r, brown.g, brown.b, brown.a));
    text_->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    text_->setTextVerticalAlignment(engine::TextVAlignment::BOTTOM);
    engine::ui::Margin margin;
    margin.left = 20.0f;
    margin.top = 10.0f;
    text_->setLayoutParameter(
        LinearLayoutParameter(LinearLayoutParameter::Gravity::CENTER_VERTICAL, margin));
    row_->addChild(text_);

    addChild(row_);
    fitRow();
    return true;
}

void ImageText::fitRow() {
    const engine::Size picture = image_->getContentSize();
    // An empty text counts as zero width, whatever size the text widget reports, so the widget
    // shrinks to the picture alone.
    const engine::Size words =
        text_->getString().empty() ? engine::Size() : text_->getContentSize();
    const engine::Size size(picture.width + words.width, picture.height);
    row_->setContentSize(size);
    setContentSize(size);
    // Lays the row out now, so the children's positions match the new size as soon as setText()
    // returns.
    row_->forceDoLayout();
}

void ImageText::setText(const std::string& text) {
    text_->setString(text);
    fitRow();
}

void ImageText::setColor(const engine::Color4B& color) {
    text_->setTextColor(color);
}

} // namespace tavelorn
