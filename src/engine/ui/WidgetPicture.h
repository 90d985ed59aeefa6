#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

/// Shows the named picture in the sprite: a sprite frame of a loaded sheet (PLIST) or a
/// picture file through the texture cache (LOCAL). An empty name hides the sprite. A name that
/// cannot be found is logged with the widget kind (`owner`), and the sprite is hidden; false
/// then.
bool loadWidgetPicture(Sprite& sprite, const std::string& name, Widget::TextureResType type,
                       const char* owner);

} // namespace engine::ui
