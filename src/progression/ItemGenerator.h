#pragma once

#include <memory>
#include <string>
#include <vector>

#include "progression/Item.h"

namespace tavelorn::items {

/// Makes random items rated a little above the player's best one.
///
/// Draws from the engine's shared generator and the C library's lrand48, neither of which has a
/// lock: call on the main thread only.
class ItemGenerator {
public:
    /// 7 to 16 new items for the shop; playerLevel is Player::calculatePlayerLevel().
    static std::vector<std::shared_ptr<Item>> generateItems(float playerLevel);
    /// One new item (the treasure chest's reward); the same as createItem.
    static std::shared_ptr<Item> generateItem(float playerLevel);
    /// One new item: below player level 10 a level-1 item of weight 10, otherwise rated
    /// playerLevel + 2 to + 6 (capped at 100) with one property per level.
    static std::shared_ptr<Item> createItem(float playerLevel);

    /// A prefix, the slot's word and a suffix, e.g. "Amber chest of Luck".
    static std::string getItemName(ItemType type);
    /// The icon's sprite frame, e.g. "head_rare.png"; empty for an unknown quality or type.
    static std::string getImageName(ItemQuality quality, ItemType type);
    /// Below 3 normal, 3 and 4 rare, 5 and more epic.
    static ItemQuality getItemQuality(int level);
    /// Whether the item already holds a property of that type.
    static bool isDuplicateProperty(const std::shared_ptr<Item>& item, const Property& property);
};

} // namespace tavelorn::items
