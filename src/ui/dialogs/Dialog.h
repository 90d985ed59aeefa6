#pragma once

#include <functional>
#include <string>

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Sprite;
} // namespace engine

namespace engine::ui {
class Button;
} // namespace engine::ui

namespace tavelorn {

/// The base of the modal dialogs: as large as the visible area, it darkens the screen, shows
/// the framed panel in the middle and claims every touch that its own buttons do not, so
/// nothing below it hears one. Anchored at its lower-left corner: the owner places it at the
/// visible origin, sets the callback, adds it and removes it once the callback has run; a
/// dialog never removes itself.
class Dialog : public engine::ui::Widget {
public:
    using engine::ui::Widget::init;
    bool init() override;

    engine::LayerColor* getShade() const { return shade_; }
    engine::Sprite* getPanel() const { return panel_; }

protected:
    Dialog() = default;
    ~Dialog() override;

    /// A text of the dialogs: the game's font at that size, dark brown, centred on `at`.
    engine::Label* addText(const std::string& text, float fontSize, const engine::Vec2& at);
    /// A text button of the dialogs, added; `onPressed` runs when a touch on it ends. Null when
    /// its images are missing.
    engine::ui::Button* addButton(const std::string& text, std::function<void()> onPressed);
    /// Two buttons of the same size side by side, centred on the panel, at height `y`.
    void placeButtonPair(engine::ui::Button* left, engine::ui::Button* right, float y);

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;

private:
    engine::LayerColor* shade_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> swallower_;
};

} // namespace tavelorn
