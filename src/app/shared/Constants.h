#pragma once

#include <string>

#include "app/shared/DesignSize.h"

// Process-wide names shared by several subsystems. Inline variables, so any global of another
// file that includes this header is initialised after them.

namespace tavelorn {

// Segment streams of the world generator and the systems that own them.
inline const std::string terrain_system = "terrain";
inline const std::string first_layer_system = "first_layer";
inline const std::string second_layer_system = "second_layer";

// Names given to physics bodies.
inline const std::string physics_terrain = "terrain";
inline const std::string physics_catapult = "catapult";

// The one custom-event name the game posts and listens to.
inline const std::string game_event = "game_event";

// Font files.
inline const std::string ttf_font_name = "font.ttf";
inline const std::string bm_font_name_yellow = "font_bm.fnt";

// Design resolutions: the wide one for screens of ratio 1.5 and more, the narrow one below.
inline constexpr DesignSize wide_design_size{1280.0f, 720.0f};
inline constexpr DesignSize narrow_design_size{1200.0f, 900.0f};

} // namespace tavelorn
