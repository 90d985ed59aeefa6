/*
 * Wraps one Label child and keeps the widget's content size equal to what the label lays out.
 * Setters pass their value to the label and call updateSize where the layout may change; font
 * changes go through applyFont, which builds a new TTFConfig from the stored file and size. The
 * setters use label_ unchecked, so init has to succeed first.
 */
#include "engine/ui/Text.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/render/text/Label.h"
#include "engine/render/text/TTFConfig.h"

namespace engine::ui {

Text* Text::create() {
    return createObjectWith(new Text(), [&](Text& object) { return object.init(); });
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createObjectWith(new Text(),
                            [&](Text& object) { return object.init(text, fontFile, fontSize); });
}

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    label_ = Label::create();
    if (label_ == nullptr) {
        return false;
    }
    addChild(label_);
    updateSize();
    return true;
}

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!init()) {
        return false;
    }
    // The fields are set directly so that the font is applied once, with both values, before the
    // text is laid out.
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    applyFont();
    setString(text);
    return true;
}

void Text::applyFont() {
    // A size set while there is no font file waits in fontSize_ until a name arrives.
    if (!fontFile_.empty()) {
        // Logged by the label when it fails; the text then stays without a font.
        label_->setTTFConfig(TTFConfig(fontFile_, fontSize_, label_->getTTFConfig().outlineSize));
    }
    updateSize();
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    updateSize();
}

const std::string& Text::getString() const {
    return label_->getString();
}

void Text::setFontName(const std::string& fontFile) {
    fontFile_ = fontFile;
    applyFont();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    applyFont();
}

void Text::setTextColor(const Color4B& color) {
    label_->setTextColor(color);
}

const Color4B& Text::getTextColor() const {
    return label_->getTextColor();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    label_->setHorizontalAlignment(alignment);
    updateSize();
}

TextHAlignment Text::getTextHorizontalAlignment() const {
    return label_->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    label_->setVerticalAlignment(alignment);
    updateSize();
}

TextVAlignment Text::getTextVerticalAlignment() const {
    return label_->getVerticalAlignment();
}

void Text::setTextAreaSize(const Size& size) {
    areaSize_ = size;
    label_->setDimensions(size.width, size.height);
    updateSize();
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    // Unlike the outline, a shadow does not resize the widget.
    label_->enableShadow(color, offset, blurRadius);
}

void Text::enableOutline(const Color4B& color, int outlineSize) {
    label_->enableOutline(color, outlineSize);
    updateSize();
}

void Text::disableEffect() {
    label_->disableEffect();
    updateSize();
}

void Text::updateSize() {
    // Without a font the label lays out nothing.
    const Size size = label_->isTTF() ? label_->getContentSize() : Size();
    setContentSize(size);
    // Puts the label's position at the middle of the box: 100 x 30 gives (50, 15).
    label_->setPosition(size.width / 2.0f, size.height / 2.0f);
}

} // namespace engine::ui
