#pragma once

#include <string>

// Keys of the stored preferences. The literals are the keys in the store: changing one loses
// every player's saved value under it.

namespace tavelorn {

inline const std::string key_money = "thunders";
inline const std::string key_highscore = "highscore";
inline const std::string key_total_items = "total_items";
inline const std::string key_owned_items = "ownedItems";
inline const std::string key_store_items = "shopItems";
inline const std::string key_timestamp = "timestamp";
inline const std::string key_missions = "missions";
inline const std::string key_solved_missions = "solved_missions";
inline const std::string key_tutorial = "tutorial";
inline const std::string key_show_horse_tutorial = "show_horse_tutorial";
inline const std::string key_show_glider_tutorial = "show_glider_tutorial";
inline const std::string key_screen_record = "screen_record";

} // namespace tavelorn
