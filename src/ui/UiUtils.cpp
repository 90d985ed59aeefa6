/*
 * Builds the menu widgets on the engine's text and button classes and gives them the shared font
 * and colours. Both text factories go through createText, and the title version then sets its own
 * colour. The factories pass a failed creation on as null, so callers have to check the result. No
 * state is kept between calls.
 */
#include "ui/UiUtils.h"

#include "app/shared/Colors.h"
#include "app/shared/Constants.h"
#include "audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace tavelorn {
namespace {

const engine::Color4B outline_color(112, 160, 230, 255);

// Converts the shared colour constants to the type that button titles take.
engine::Color3B color3(const ColorBytes3& color) {
    return engine::Color3B(color.r, color.g, color.b);
}

engine::ui::Text* createText(const std::string& text, float fontSize, int outline) {
    auto* label = engine::ui::Text::create(text, ttf_font_name, fontSize);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // Compared with exactly 1, so 0, 2 or any other value leaves the text without an outline.
    if (outline == 1) {
        label->enableOutline(outline_color, 1);
    }
    return label;
}

} // namespace

engine::ui::Button* UiUtils::createButtonState(const std::string& normalImage,
                                               const std::string& pressedImage,
                                               const std::string& title, float fontSize) {
    auto* button = engine::ui::Button::create(normalImage, pressedImage, pressedImage);
    if (button == nullptr) {
        return nullptr;
    }
    button->setTitleFontName(ttf_font_name);
    button->setTitleFontSize(fontSize);
    button->setTitleText(title);
    button->setTitleColor(color3(dark_brown_color));
    return button;
}

engine::ui::Text* UiUtils::createTitleWithOutline(const std::string& text, float fontSize,
                                                  int outline) {
    auto* title = createText(text, fontSize, outline);
    if (title != nullptr) {
        const auto& brown = dark_brown_color;
        // The shared colour used here supplies only red, green and blue, so the alpha comes from
        // the text's own opacity.
        title->setTextColor(engine::Color4B(brown.r, brown.g, brown.b, title->getOpacity()));
    }
    return title;
}

engine::ui::Text* UiUtils::createTextWithOutline(const std::string& text, float fontSize,
                                                 int outline) {
    return createText(text, fontSize, outline);
}

// Works on the title colour alone; swapping the pictures is left to the button. A null button is
// ignored, and then no click is played either.
void UiUtils::handlePressColor(engine::ui::Button* button,
                               engine::ui::Widget::TouchEventType type) {
    if (button == nullptr) {
        return;
    }
    using Type = engine::ui::Widget::TouchEventType;
    switch (type) {
    case Type::BEGAN:
        button->setTitleColor(color3(light_brown_color));
        break;
    case Type::ENDED:
        button->setTitleColor(color3(dark_brown_color));
        AudioSystem::instance()->playClickSound();
        break;
    case Type::CANCELED:
        button->setTitleColor(color3(dark_brown_color));
        break;
    // The colour set when the touch began stays while the finger moves, until the touch ends or is
    // cancelled.
    case Type::MOVED:
        break;
    }
}

} // namespace tavelorn
