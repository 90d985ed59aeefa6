/*
 * Makes random items in a chain: the player's level gives a rating, the rating a level, and the
 * level sets the base price, the number of properties and the quality. Names are put together from
 * a word table and icon names from the slot and quality. The class keeps no state of its own, but
 * the draws come from two shared random sources, so changing their order changes the items a given
 * seed produces.
 */
#include "progression/ItemGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/base/math/Random.h"
#include "progression/ItemNameWords.h"

namespace tavelorn::items {

namespace {

constexpr int property_type_count = 8;

// Upper bounds are inclusive: 40.0 is level 2 and 40.1 is level 3. Ratings above 100 still land on
// 5.
int levelForRating(float rating) {
    if (rating <= 20.0f) {
        return 1;
    }
    if (rating <= 40.0f) {
        return 2;
    }
    if (rating <= 60.0f) {
        return 3;
    }
    if (rating <= 80.0f) {
        return 4;
    }
    return 5;
}

// Neighbouring ranges overlap: level 2 spans 350 to 650 and level 3 spans 550 to 950. The caller
// multiplies the result by the level, which pulls the final prices further apart.
float basePrice(int level) {
    const float u = engine::Random::real01();
    switch (level) {
    case 1:
        return 100.0f + 100.0f * u;
    case 2:
        return 350.0f + 300.0f * u;
    case 3:
        return 550.0f + 400.0f * u;
    case 4:
        return 850.0f + 400.0f * u;
    default:
        return 1300.0f + 550.0f * u;
    }
}

// The spaces at both ends join the word to the prefix and suffix. The last return is reached for a
// value outside the four slots.
const char* slotWord(ItemType type) {
    switch (type) {
    case ItemType::Chest:
        return " chest of ";
    case ItemType::Helmet:
        return " helmet of ";
    case ItemType::Wrist:
        return " wrist of ";
    case ItemType::Boots:
        return " boots of ";
    }
    return " unknown of ";
}

const char* imageStem(ItemType type) {
    switch (type) {
    case ItemType::Chest:
        return "chest";
    case ItemType::Helmet:
        return "head";
    case ItemType::Wrist:
        return "wrist";
    case ItemType::Boots:
        return "boots";
    }
    return nullptr;
}

const char* imageSuffix(ItemQuality quality) {
    switch (quality) {
    case ItemQuality::Normal:
        return "_normal.png";
    case ItemQuality::Rare:
        return "_rare.png";
    case ItemQuality::Epic:
        return "_epic.png";
    // A sold item has no icon, so it shares the null result that getImageName turns into an empty
    // name.
    case ItemQuality::Sold:
        break;
    }
    return nullptr;
}

} // namespace

std::vector<std::shared_ptr<Item>> ItemGenerator::generateItems(float playerLevel) {
    const int count = engine::Random::intRange(7, 16);
    std::vector<std::shared_ptr<Item>> items;
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        items.push_back(createItem(playerLevel));
    }
    return items;
}

std::shared_ptr<Item> ItemGenerator::generateItem(float playerLevel) {
    return createItem(playerLevel);
}

// NOLINTBEGIN(concurrency-mt-unsafe): lrand48 is the seeded C source; main thread only.
std::shared_ptr<Item> ItemGenerator::createItem(float playerLevel) {
    // These values stand for players below level 10. From there on, level 35 with u = 0.5 usually
    // gives 35 + 2 + 2 = 39, a level 2 item.
    float rating = 10.0f;
    int level = 1;
    if (playerLevel >= 10.0f) {
        // The larger boost fires only when the raw draw converts below 0.1, that is for a draw
        // of exactly 0; kept so that items rate as they always have.
        const long boostDraw = lrand48();
        const float u = engine::Random::real01();
        rating = static_cast<float>(boostDraw) < 0.1f ? playerLevel + 5.0f + 5.0f * u
                                                      : playerLevel + 2.0f + 4.0f * u;
        level = levelForRating(rating);
    }
    // The level was taken from the uncapped rating, so a capped item still ends up level 5.
    rating = std::min(rating, 100.0f);

    auto item = std::make_shared<Item>();
    const auto type = static_cast<ItemType>(lrand48() % 4);
    item->setItemType(type);
    const float c = basePrice(level);

    // Ordered by type: the properties are added, and priced, in ascending type order.
    std::map<int, float> values;
    bool lifeForced = false;
    // Runs until the map holds as many different types as the item's level, so a repeated type
    // costs another pass. It can finish because level 5 needs five types and at least seven codes
    // besides Life can be drawn.
    while (values.size() < static_cast<size_t>(level)) {
        int code = static_cast<int>(lrand48() % property_type_count);
        // Life is thrown back here, so it can come only from the chest rule below.
        while (code == static_cast<int>(PropertyType::Life)) {
            code = static_cast<int>(lrand48() % property_type_count);
        }
        // Chests of level 3 and up get a 20 % chance on each pass to replace the drawn type with
        // Life, until it has happened once.
        if (!lifeForced && type == ItemType::Chest && level >= 3) {
            if (engine::Random::real01() < 0.2f) {
                code = static_cast<int>(PropertyType::Life);
                lifeForced = true;
            }
        }
        Property property;
        property.setPropertyType(static_cast<PropertyType>(code));
        property.generateProperty(rating, level);
        // emplace leaves an existing entry alone, so the first value drawn for a type stays.
        values.emplace(code, property.getPropertyValue());
    }

    // The fraction is dropped here and after each property: level 3 with a base of 600.5 gives
    // 1801, and a property value of 7.6 makes it 1808.
    int price = static_cast<int>(static_cast<float>(level) * c);
    for (const auto& [code, value] : values) {
        item->addProperty(Property(static_cast<PropertyType>(code), value));
        price = static_cast<int>(static_cast<float>(price) + value);
    }

    const ItemQuality quality = getItemQuality(level);
    item->setWeight(rating);
    item->setItemLevel(level);
    item->setItemQuality(quality);
    item->setItemName(getItemName(type));
    item->setPrice(price);
    item->setImageName(getImageName(quality, type));
    return item;
}
// NOLINTEND(concurrency-mt-unsafe)

std::string ItemGenerator::getItemName(ItemType type) {
    const int prefix = engine::Random::intRange(0, static_cast<int>(item_name_prefix_count) - 1);
    const int suffix = engine::Random::intRange(0, static_cast<int>(item_name_suffix_count) - 1);
    // The suffixes follow the 156 prefixes in the same table, so suffix 0 is entry 156 and suffix
    // 119 is entry 275, the last.
    return std::string(item_name_words[prefix]) + slotWord(type) +
           item_name_words[item_name_prefix_count + static_cast<size_t>(suffix)];
}

std::string ItemGenerator::getImageName(ItemQuality quality, ItemType type) {
    const char* stem = imageStem(type);
    const char* suffix = imageSuffix(quality);
    if (stem == nullptr || suffix == nullptr) {
        return {};
    }
    return std::string(stem) + suffix;
}

ItemQuality ItemGenerator::getItemQuality(int level) {
    if (level < 3) {
        return ItemQuality::Normal;
    }
    if (level < 5) {
        return ItemQuality::Rare;
    }
    return ItemQuality::Epic;
}

bool ItemGenerator::isDuplicateProperty(const std::shared_ptr<Item>& item,
                                        const Property& property) {
    if (!item) {
        return false;
    }
    // Only types are compared, so the same type with another value counts as a duplicate. The list
    // is a copy, so the item's lock is not held during the search.
    const auto properties = item->getProperties();
    return std::any_of(properties.begin(), properties.end(), [&](const Property& held) {
        return held.getPropertyType() == property.getPropertyType();
    });
}

} // namespace tavelorn::items
