/*
 * Shows one of three stacked sprites according to the widget's state, with an optional label on
 * top. init() makes the sprites, and the loading and layout methods use them unchecked, so it must
 * succeed first. Each load records whether its picture is usable, recentres everything and calls
 * onPressStateChanged(), which asks getShownLook() what to show. Title setters store their value
 * first and then bring the label up to date, so text, font, size and colour may be set in any
 * order.
 */
#include "engine/ui/Button.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Color4B.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/text/Label.h"
#include "engine/render/text/TTFConfig.h"
#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

Button* Button::create() {
    return createObjectWith(new Button(), [&](Button& object) { return object.init(); });
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, TextureResType type) {
    return createObjectWith(new Button(), [&](Button& object) {
        return object.init(normalImage, pressedImage, disabledImage, type);
    });
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    if (normal_ == nullptr || pressed_ == nullptr || disabled_ == nullptr) {
        return false;
    }
    // The pictures stay hidden until something is loaded. Their order of -1 puts them beneath the
    // title, which is added at 1.
    for (Sprite* picture : {normal_, pressed_, disabled_}) {
        picture->setVisible(false);
        addChild(picture, -1);
    }
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normalImage, const std::string& pressedImage,
                  const std::string& disabledImage, TextureResType type) {
    if (!init()) {
        return false;
    }
    loadTextures(normalImage, pressedImage, disabledImage, type);
    return true;
}

void Button::loadTextures(const std::string& normalImage, const std::string& pressedImage,
                          const std::string& disabledImage, TextureResType type) {
    loadTextureNormal(normalImage, type);
    loadTexturePressed(pressedImage, type);
    loadTextureDisabled(disabledImage, type);
}

void Button::loadTextureNormal(const std::string& image, TextureResType type) {
    // An empty name counts as no picture, whatever the loader returns.
    const bool shown = loadWidgetPicture(*normal_, image, type, "Button") && !image.empty();
    normalImage_ = shown ? image : std::string();
    // Only the normal picture sets the button's size. Without one the size becomes zero, which
    // onPressStateChanged() also reads as having no normal picture to show.
    setContentSize(shown ? normal_->getContentSize() : Size());
    centrePictures();
    onPressStateChanged();
}

void Button::loadTexturePressed(const std::string& image, TextureResType type) {
    hasPressed_ = loadWidgetPicture(*pressed_, image, type, "Button") && !image.empty();
    centrePictures();
    onPressStateChanged();
}

void Button::loadTextureDisabled(const std::string& image, TextureResType type) {
    hasDisabled_ = loadWidgetPicture(*disabled_, image, type, "Button") && !image.empty();
    centrePictures();
    onPressStateChanged();
}

// Has to run again whenever the size changes or a label is made. A 100 by 40 button puts
// everything at (50, 20).
void Button::centrePictures() {
    const Size& size = getContentSize();
    const Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    for (Sprite* picture : {normal_, pressed_, disabled_}) {
        picture->setPosition(centre);
    }
    if (title_ != nullptr) {
        title_->setPosition(centre);
    }
}

// Being dimmed wins over being highlighted: a dimmed button without a disabled picture shows the
// normal one, even while pressed.
Button::Look Button::getShownLook() const {
    if (!isBright()) {
        return hasDisabled_ ? Look::DISABLED : Look::NORMAL;
    }
    if (isHighlighted()) {
        return hasPressed_ ? Look::PRESSED : Look::NORMAL;
    }
    return Look::NORMAL;
}

void Button::onPressStateChanged() {
    const Look look = getShownLook();
    // A normal picture that failed to load stays hidden.
    normal_->setVisible(look == Look::NORMAL && !(getContentSize() == Size()));
    pressed_->setVisible(look == Look::PRESSED);
    disabled_->setVisible(look == Look::DISABLED);
}

// --- Title ------------------------------------------------------------------------------------

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    updateTitle();
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    updateTitle();
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    updateTitle();
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    // Without a label the colour is only stored, and updateTitle() applies it when the label is
    // made.
    if (title_ != nullptr) {
        title_->setTextColor(Color4B(color, 255));
    }
}

// Makes the label the first time both text and font are present. After that the label stays, and
// an empty text merely blanks it.
void Button::updateTitle() {
    if (title_ == nullptr) {
        if (titleText_.empty() || titleFont_.empty()) {
            return;
        }
        title_ = Label::create();
        if (title_ == nullptr) {
            // The member is still null here, so the next text, font or size change tries again.
            return;
        }
        title_->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        title_->setTextColor(Color4B(titleColor_, 255));
        addChild(title_, 1);
        // The new label has not been placed yet, so it is centred now instead of waiting for the
        // next picture load.
        centrePictures();
    }
    // The loaded font name starts empty while a label is only made with a font set, so a new label
    // gets its font on this first pass. Later text changes skip the reload.
    if (titleFont_ != loadedFont_ || titleFontSize_ != loadedFontSize_) {
        // A font that fails is logged by the label, and tried again only when it changes.
        loadedFont_ = titleFont_;
        loadedFontSize_ = titleFontSize_;
        title_->setTTFConfig(TTFConfig(titleFont_, titleFontSize_));
    }
    title_->setString(titleText_);
}

} // namespace engine::ui
