#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace tavelorn {

/// One look for the menus' texts, titles and picture buttons, and one reaction to presses.
/// Every factory returns an autoreleased widget anchored at its lower-left corner unless said.
class UiUtils {
public:
    /// A picture button (the pressed picture also when disabled) with a dark brown title in
    /// the game's font; anchored at its middle, the button's own default.
    static engine::ui::Button* createButtonState(const std::string& normalImage,
                                                 const std::string& pressedImage,
                                                 const std::string& title, float fontSize);
    /// A dark brown text in the game's font; outline 1 adds a blue outline of width 1.
    static engine::ui::Text* createTitleWithOutline(const std::string& text, float fontSize,
                                                    int outline);
    /// A text in the game's font in the default colour; outline as above.
    static engine::ui::Text* createTextWithOutline(const std::string& text, float fontSize,
                                                   int outline);
    /// Light brown title while pressed; dark brown and a click on release; dark brown in
    /// silence on cancel. Buttons call it with every touch event before their own action.
    static void handlePressColor(engine::ui::Button* button,
                                 engine::ui::Widget::TouchEventType type);
};

} // namespace tavelorn
