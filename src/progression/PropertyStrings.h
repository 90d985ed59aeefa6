#pragma once

#include <string>

// The descriptions shown after a property's value in the inventory and the shop.

namespace tavelorn::strings {

inline const std::string property_rotation = "% rotation";
inline const std::string property_sprint = " s sprint duration";
inline const std::string property_adrenaline = " adrenaline regen.";
inline const std::string property_life = " life";
inline const std::string property_crash_recovery = " crash recovery";
inline const std::string property_luck = " luck";
inline const std::string property_magent_force = " magnet force";
inline const std::string property_glider_duration = " s glider duration";

} // namespace tavelorn::strings
