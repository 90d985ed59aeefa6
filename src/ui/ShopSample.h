#pragma once

#include <string>

namespace tavelorn {

/// A plausible profile for opening the inventory or the shop on its own (--start-scene
/// Inventory or Store, review pictures) on fresh saved data, where the player owns nothing: a
/// dozen generated items of every level, the first of each slot worn, and thunders to spend.
/// A player who owns items or thunders is left as he is. A developer's tool, not for play.
class ShopSample {
public:
    /// For the scene of that start-scene name; other scenes are left alone.
    static void prepare(const std::string& startScene);
};

} // namespace tavelorn
