/*
 * Checks an item on its own: the sell price derived from its price, the state of a default item
 * and the order of its properties.
 */
#include <gtest/gtest.h>

#include "progression/Item.h"
#include "progression/Property.h"

namespace tavelorn::items {
namespace {

// Truncation goes towards zero: 99 gives 29.7 and so 29, and -10 gives -3. The last row is the
// largest int, where multiplying by 30 in int arithmetic would overflow.
TEST(Item, SellPriceIsThirtyPercentTruncated) {
    struct Case {
        int price;
        int sellPrice;
    };
    const Case cases[] = {{1000, 300}, {99, 29},  {0, 0},
                          {3, 0},      {4, 1},    {10, 3},
                          {1849, 554}, {-10, -3}, {2147483647, 644245094}};
    for (const Case& c : cases) {
        Item item;
        item.setPrice(c.price);
        EXPECT_EQ(item.getSellPrice(), c.sellPrice) << c.price;
        // The price can arrive through the setter or the constructor, and both ways must derive
        // the same sell price.
        const Item stored(ItemType::Boots, ItemQuality::Rare, "x", false, true, 20.0f, c.price, 2,
                          "boots_rare.png");
        EXPECT_EQ(stored.getSellPrice(), c.sellPrice) << c.price;
    }
}

TEST(Item, DefaultIsAnEmptyNormalChest) {
    const Item item;
    EXPECT_EQ(item.getItemType(), ItemType::Chest);
    EXPECT_EQ(item.getItemQuality(), ItemQuality::Normal);
    EXPECT_EQ(item.getItemName(), "");
    EXPECT_FALSE(item.isEquipped());
    EXPECT_FALSE(item.isOwned());
    EXPECT_EQ(item.getItemLevel(), 0);
    EXPECT_EQ(item.getWeight(), 0.0f);
    EXPECT_TRUE(item.getProperties().empty());
}

// addProperty neither sorts nor drops duplicates: Luck stays ahead of Rotation, and the second
// Luck is kept. The distinct, ascending order of generated items therefore has to be made before
// the properties are added.
TEST(Item, PropertiesKeepTheirOrder) {
    Item item;
    item.addProperty(Property(PropertyType::Luck, 2.0f));
    item.addProperty(Property(PropertyType::Rotation, 1.0f));
    item.addProperty(Property(PropertyType::Luck, 3.0f));
    const auto properties = item.getProperties();
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[0].getPropertyType(), PropertyType::Luck);
    EXPECT_EQ(properties[1].getPropertyType(), PropertyType::Rotation);
    EXPECT_EQ(properties[2].getPropertyValue(), 3.0f);
}

} // namespace
} // namespace tavelorn::items
