#pragma once

#include "app/shared/ColorBytes3.h"
#include "app/shared/ColorBytes4.h"

// The game's palette, shared by the interface and the world.

namespace tavelorn {

inline constexpr ColorBytes3 dark_brown_color{51, 34, 18};
inline constexpr ColorBytes3 light_brown_color{221, 214, 193};
inline constexpr ColorBytes4 yellow_color{255, 210, 1, 255};
inline constexpr ColorBytes4 dark_brown_color_4b{51, 34, 18, 255};
inline constexpr ColorBytes4 background_brown_color{58, 43, 11, 255};

} // namespace tavelorn
