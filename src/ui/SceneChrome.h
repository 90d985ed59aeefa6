#pragma once

#include <functional>
#include <string>

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {
class Node;
} // namespace engine

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace tavelorn {

/// The parts every menu scene shares: the title at the top and the picture buttons whose
/// title colours with the press and which act on release.
class SceneChrome {
public:
    /// The scene title at size 70, centred one title height (less 10) below the top.
    static engine::ui::Text* addTitle(engine::Node* scene, const std::string& text,
                                      const engine::Vec2& origin, const engine::Size& visible);
    /// The "< back" kind of button at size 55, bottom-left anchored on the menus' button row,
    /// with pictures "<image>_normal.png" and "<image>_pressed.png"; acts on release.
    static engine::ui::Button* addBackButton(engine::Node* scene, const std::string& image,
                                             const std::string& text, const engine::Vec2& origin,
                                             const engine::Size& visible,
                                             std::function<void()> action);
    /// Colours the title on every touch (UiUtils::handlePressColor), then acts on release.
    static void onRelease(engine::ui::Button* button, std::function<void()> action);
    /// Runs `action` when the back key (Escape on the desktop) is pressed while `scene` is on
    /// stage.
    static void onBackKey(engine::Node* scene, std::function<void()> action);
};

} // namespace tavelorn
