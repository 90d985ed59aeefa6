#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/shared/ItemType.h"
#include "progression/ItemQuality.h"
#include "progression/Property.h"

namespace tavelorn::items {

/// A piece of equipment. Always held through std::shared_ptr: the same object is shared by the
/// player's owned and equipped lists, the shop's stock and the scenes that show it.
///
/// Threads: every accessor takes the item's own lock, so the shop's save thread may write an item
/// out while the main thread changes its flags. Getters return copies.
class Item {
public:
    /// Type chest, quality normal, empty names, not equipped or owned, level, prices and weight 0,
    /// no properties.
    Item() = default;

    /// The form items are read back from storage in; the sell price follows from the price.
    Item(ItemType itemType, ItemQuality itemQuality, std::string itemName, bool equipped,
         bool owned, float weight, int price, int itemLevel, std::string imageName);

    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    /// A new item with the same fields, read under one lock: a consistent copy to save on
    /// another thread while this one changes.
    std::shared_ptr<Item> clone() const;

    ItemType getItemType() const;
    ItemQuality getItemQuality() const;
    std::string getItemName() const;
    std::string getImageName() const;
    bool isEquipped() const;
    bool isOwned() const;
    /// 1..5 for generated items.
    int getItemLevel() const;
    /// Shop price in thunders.
    int getPrice() const;
    /// Thunders paid when sold: 30 % of the price, truncated toward zero.
    int getSellPrice() const;
    /// Power rating, at most 100 for generated items.
    float getWeight() const;
    /// In the order they were added.
    std::vector<Property> getProperties() const;

    void setItemType(ItemType itemType);
    void setItemQuality(ItemQuality itemQuality);
    void setItemName(const std::string& itemName);
    void setImageName(const std::string& imageName);
    void setEquipped(bool equipped);
    void setOwned(bool owned);
    void setItemLevel(int itemLevel);
    /// Also sets the sell price.
    void setPrice(int price);
    void setWeight(float weight);
    /// Appends.
    void addProperty(const Property& property);

    /// 30 % of a price, truncated toward zero, computed without rounding error.
    static int sellPriceFor(int price);

private:
    mutable std::mutex mutex_;
    ItemType itemType_ = ItemType::Chest;
    ItemQuality itemQuality_ = ItemQuality::Normal;
    std::string imageName_;
    std::string itemName_;
    bool equipped_ = false;
    bool owned_ = false;
    int itemLevel_ = 0;
    int price_ = 0;
    int sellPrice_ = 0;
    float weight_ = 0.0f;
    std::vector<Property> properties_;
};

} // namespace tavelorn::items
