/*
 * Draws large numbers of items from the generator and checks the rules that every draw must keep,
 * along with the spread that many draws should show. A player level goes into createItem, and the
 * tests follow it through weight, item level, quality, number of properties and price. Name and
 * image lookups are also called directly with values outside their enums. Tests that draw use the
 * fixture, which reseeds before each one; the plain tests need no random numbers.
 */
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/math/Random.h"
#include "progression/ItemGenerator.h"
#include "progression/ItemNameWords.h"

namespace tavelorn::items {
namespace {

// Every check runs the generator many times from fixed seeds: one draw proves nothing about a
// random rule.
constexpr int draws = 3000;

class ItemGeneratorTest : public ::testing::Test {
protected:
    // Two separate random sequences are fixed here, the engine's own and the C library's drand48
    // family. gtest calls this before each test of the fixture, so the draws of one test do not
    // depend on which tests ran earlier, and a statistical bound that holds once keeps holding.
    void SetUp() override {
        engine::Random::seed(20240501);
        srand48(1234);
    }
};

// Returns the full count rather than a yes or no, so that a Life property added twice shows up as
// 2.
int lifeCount(const Item& item) {
    int count = 0;
    for (const Property& property : item.getProperties()) {
        count += property.getPropertyType() == PropertyType::Life ? 1 : 0;
    }
    return count;
}

TEST_F(ItemGeneratorTest, WithoutItemsEveryItemIsALevelOneNormalOfWeightTen) {
    // The starting values lie outside the expected 100 to 201 on the wrong sides, so the first
    // draw replaces both.
    int lowest = 1000;
    int highest = 0;
    for (int i = 0; i < draws; ++i) {
        const auto item = ItemGenerator::createItem(0.0f);
        ASSERT_EQ(item->getItemLevel(), 1);
        ASSERT_EQ(item->getItemQuality(), ItemQuality::Normal);
        ASSERT_EQ(item->getWeight(), 10.0f);
        ASSERT_EQ(item->getProperties().size(), 1u);
        lowest = std::min(lowest, item->getPrice());
        highest = std::max(highest, item->getPrice());
    }
    // The price test below lets a level 1 base price reach 200, so 201 leaves one more for what
    // the single property adds.
    EXPECT_GE(lowest, 100);
    EXPECT_LE(highest, 201);
    // The range is actually used, not just respected.
    EXPECT_LT(lowest, 110);
    EXPECT_GT(highest, 190);
}

// The rows show three ranges. Below 10 the weight is a flat 10. From 10 on it lies 2 to 6 above
// the player level, so 40 gives 42 to 46. At 100 it is capped, which 98 reaches with the smallest
// step, 98 + 2.
TEST_F(ItemGeneratorTest, RatingFollowsThePlayerLevel) {
    struct Case {
        float playerLevel;
        float minWeight;
        float maxWeight;
        // Not compared for the rows 18 and 57, whose weights span two levels; there the expected
        // level is worked out from the drawn weight.
        int level;
    };
    const Case cases[] = {
        {9.9f, 10.0f, 10.0f, 1},  {10.0f, 12.0f, 16.0f, 1},   {18.0f, 20.0f, 24.0f, 2},
        {40.0f, 42.0f, 46.0f, 3}, {57.0f, 59.0f, 63.0f, 3},   {70.0f, 72.0f, 76.0f, 4},
        {85.0f, 87.0f, 91.0f, 5}, {98.0f, 100.0f, 100.0f, 5}, {500.0f, 100.0f, 100.0f, 5},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 300; ++i) {
            const auto item = ItemGenerator::createItem(c.playerLevel);
            const float weight = item->getWeight();
            ASSERT_GE(weight, c.minWeight) << c.playerLevel;
            ASSERT_LE(weight, c.maxWeight) << c.playerLevel;
            if (c.playerLevel == 57.0f) {
                // Straddles 60: level 3 up to and including 60, level 4 above.
                ASSERT_EQ(item->getItemLevel(), weight <= 60.0f ? 3 : 4) << weight;
            } else if (c.playerLevel == 18.0f) {
                // Weights run from 20 to 24 here, and the boundary belongs to the lower level:
                // exactly 20 is still level 1, anything above it is level 2.
                ASSERT_EQ(item->getItemLevel(), weight <= 20.0f ? 1 : 2) << weight;
            } else {
                ASSERT_EQ(item->getItemLevel(), c.level) << c.playerLevel;
            }
            // An item has one property per level. The cast avoids comparing a signed level with an
            // unsigned size.
            ASSERT_EQ(item->getProperties().size(), static_cast<size_t>(item->getItemLevel()));
            ASSERT_EQ(item->getItemQuality(), ItemGenerator::getItemQuality(item->getItemLevel()));
        }
    }
}

TEST_F(ItemGeneratorTest, PropertiesAreDistinctAscendingAndLifeOnlyOnceOnStrongChests) {
    std::map<ItemType, int> types;
    int strongChests = 0;
    int strongChestsWithLife = 0;
    for (int i = 0; i < draws; ++i) {
        // Alternates between level 5 items (98) and level 3 items (45), so that each item has at
        // least three properties to compare.
        const auto item = ItemGenerator::createItem(i % 2 == 0 ? 98.0f : 45.0f);
        ++types[item->getItemType()];
        const auto properties = item->getProperties();
        for (size_t p = 1; p < properties.size(); ++p) {
            // A strict less-than covers two rules at once: the types are sorted by enum value, and
            // no type appears twice, since equal neighbours would fail.
            ASSERT_LT(static_cast<int>(properties[p - 1].getPropertyType()),
                      static_cast<int>(properties[p].getPropertyType()));
        }
        const int lives = lifeCount(*item);
        if (item->getItemType() != ItemType::Chest) {
            ASSERT_EQ(lives, 0);
        } else {
            ASSERT_LE(lives, 1);
            ++strongChests;
            // Adding lives counts chests, not properties, because the check above has limited it
            // to 0 or 1.
            strongChestsWithLife += lives;
        }
        for (const Property& property : properties) {
            if (property.getPropertyType() == PropertyType::Life) {
                ASSERT_EQ(property.getPropertyValue(), 1.0f);
            }
        }
    }
    for (const auto& [type, count] : types) {
        // With 3000 draws a type is expected 750 times, and the tolerance of 150 accepts 600 to
        // 900.
        EXPECT_NEAR(count, draws / 4.0, draws / 20.0) << static_cast<int>(type);
    }
    // The loop above visits only types that were drawn at least once, so a type that never came up
    // is caught here and not there.
    EXPECT_EQ(types.size(), 4u);
    // One 20 % chance per loop turn until it fires: at least 1 - 0.8^3 for level 3.
    const double share = static_cast<double>(strongChestsWithLife) / strongChests;
    // Three turns give 1 - 0.512 = 0.488, and 0.45 leaves some room for chance below that. The
    // upper bound shows that Life is not simply handed to every chest. If no chest were drawn, the
    // share would be NaN and both checks would fail.
    EXPECT_GT(share, 0.45);
    EXPECT_LT(share, 0.95);
}

// The base price is drawn from a range that depends on the level, then multiplied by the level. At
// level 2 that gives 2 * 350 = 700 up to 2 * 650 = 1300, plus the values of the properties.
TEST_F(ItemGeneratorTest, PriceIsLevelTimesBaseAndTheSumOfTheProperties) {
    struct Case {
        float playerLevel;
        int level;
        float baseLo;
        float baseHi;
    };
    // The player levels are picked so that the added 2 to 6 never crosses a level boundary: 25
    // gives weights of 27 to 31, all level 2. A row near a boundary would mix two price ranges.
    const Case cases[] = {{0.0f, 1, 100.0f, 200.0f},
                          {25.0f, 2, 350.0f, 650.0f},
                          {45.0f, 3, 550.0f, 950.0f},
                          {65.0f, 4, 850.0f, 1250.0f},
                          {98.0f, 5, 1300.0f, 1850.0f}};
    for (const Case& c : cases) {
        for (int i = 0; i < 300; ++i) {
            const auto item = ItemGenerator::createItem(c.playerLevel);
            ASSERT_EQ(item->getItemLevel(), c.level);
            float bonus = 0.0f;
            for (const Property& property : item->getProperties()) {
                bonus += property.getPropertyValue();
            }
            // Each addition truncates, so the price can fall up to one thunder per property
            // below the plain sum.
            ASSERT_GE(item->getPrice(), static_cast<int>(c.level * c.baseLo));
            ASSERT_LE(item->getPrice(), static_cast<int>(c.level * c.baseHi + bonus) + 1);
            // The sell price must match the shared formula for the final price, so it has to be
            // brought up to date after the last property has changed the price.
            ASSERT_EQ(item->getSellPrice(), Item::sellPriceFor(item->getPrice()));
        }
    }
}

TEST_F(ItemGeneratorTest, NamesArePrefixSlotOfSuffix) {
    // The word table is one flat array with the prefixes first and the suffixes directly after
    // them. Copying the words into std::string makes the lookups compare text instead of pointers.
    const std::set<std::string> prefixes(item_name_words, item_name_words + item_name_prefix_count);
    const std::set<std::string> suffixes(item_name_words + item_name_prefix_count,
                                         item_name_words + item_name_prefix_count +
                                             item_name_suffix_count);
    // The last entry is a value outside the enum. It must still give a complete name, with
    // "unknown" in place of the slot.
    const std::map<ItemType, std::string> slots = {{ItemType::Chest, " chest of "},
                                                   {ItemType::Helmet, " helmet of "},
                                                   {ItemType::Wrist, " wrist of "},
                                                   {ItemType::Boots, " boots of "},
                                                   {static_cast<ItemType>(7), " unknown of "}};
    std::set<std::string> seenPrefixes;
    for (const auto& [type, slot] : slots) {
        for (int i = 0; i < 1000; ++i) {
            const std::string name = ItemGenerator::getItemName(type);
            // The slot text includes its surrounding spaces, so what stands before it is exactly
            // the prefix and what follows is exactly the suffix.
            const size_t at = name.find(slot);
            ASSERT_NE(at, std::string::npos) << name;
            const std::string prefix = name.substr(0, at);
            ASSERT_TRUE(prefixes.count(prefix)) << name;
            ASSERT_TRUE(suffixes.count(name.substr(at + slot.size()))) << name;
            seenPrefixes.insert(prefix);
        }
    }
    // 5000 draws over 156 prefixes reach every one of them.
    EXPECT_EQ(seenPrefixes.size(), item_name_prefix_count);
}

// Checks the words at both ends of the two ranges. A word added or removed without adjusting its
// count would shift at least one of these positions.
TEST(ItemNameWords, HasTheFullTableWithLifeTwice) {
    EXPECT_STREQ(item_name_words[0], "Acrobat");
    EXPECT_STREQ(item_name_words[item_name_prefix_count - 1], "Weird");
    EXPECT_STREQ(item_name_words[item_name_prefix_count], "Absorption");
    EXPECT_STREQ(item_name_words[item_name_prefix_count + item_name_suffix_count - 1], "Wraith");
    int life = 0;
    for (size_t i = item_name_prefix_count; i < item_name_prefix_count + item_name_suffix_count;
         ++i) {
        life += std::string(item_name_words[i]) == "Life" ? 1 : 0;
    }
    // Because of this duplicate, the number of distinct suffixes is lower than
    // item_name_suffix_count, so suffixes cannot be checked for coverage by comparing sizes as the
    // prefixes are.
    EXPECT_EQ(life, 2);
}

TEST_F(ItemGeneratorTest, ImageNamesFollowTypeAndQuality) {
    EXPECT_EQ(ItemGenerator::getImageName(ItemQuality::Rare, ItemType::Helmet), "head_rare.png");
    EXPECT_EQ(ItemGenerator::getImageName(ItemQuality::Sold, ItemType::Chest), "");
    // Here and in the next check the value 4 is one past the last valid entry, and the answer is
    // an empty name, the same as for a sold item.
    EXPECT_EQ(ItemGenerator::getImageName(static_cast<ItemQuality>(4), ItemType::Boots), "");
    EXPECT_EQ(ItemGenerator::getImageName(ItemQuality::Normal, static_cast<ItemType>(4)), "");
    const char* stems[] = {"chest", "head", "wrist", "boots"};
    // The empty first entry stands for Sold, so that the quality value can be used directly as the
    // index; the loop below starts at 1 and skips it.
    const char* suffixes[] = {"", "_normal.png", "_rare.png", "_epic.png"};
    for (int type = 0; type < 4; ++type) {
        for (int quality = 1; quality < 4; ++quality) {
            EXPECT_EQ(ItemGenerator::getImageName(static_cast<ItemQuality>(quality),
                                                  static_cast<ItemType>(type)),
                      std::string(stems[type]) + suffixes[quality]);
        }
    }
    // An item from the generator must carry the same name that the lookup gives for its type and
    // quality.
    const auto item = ItemGenerator::createItem(70.0f);
    EXPECT_EQ(item->getImageName(),
              ItemGenerator::getImageName(item->getItemQuality(), item->getItemType()));
}

TEST(ItemGenerator, QualityByLevel) {
    // Levels 0 and 9 lie outside the 1 to 5 that createItem gives in these tests; they take the
    // quality of the nearest level.
    const std::pair<int, ItemQuality> cases[] = {{0, ItemQuality::Normal}, {1, ItemQuality::Normal},
                                                 {2, ItemQuality::Normal}, {3, ItemQuality::Rare},
                                                 {4, ItemQuality::Rare},   {5, ItemQuality::Epic},
                                                 {9, ItemQuality::Epic}};
    for (const auto& [level, quality] : cases) {
        EXPECT_EQ(ItemGenerator::getItemQuality(level), quality) << level;
    }
}

TEST_F(ItemGeneratorTest, ShopStockHasSevenToSixteenItems) {
    // Collects the different sizes seen. From 7 to 16 there are 10, and all must turn up within
    // 400 stocks, which proves that both ends are reachable.
    std::set<size_t> counts;
    for (int i = 0; i < 400; ++i) {
        const auto items = ItemGenerator::generateItems(30.0f);
        ASSERT_GE(items.size(), 7u);
        ASSERT_LE(items.size(), 16u);
        counts.insert(items.size());
    }
    EXPECT_EQ(counts.size(), 10u);
}

// Only the type decides: Luck 4 duplicates Luck 2 although the values differ, while Rotation 2
// does not despite the equal value.
TEST(ItemGenerator, DuplicatePropertyIsByType) {
    const auto item = std::make_shared<Item>();
    item->addProperty(Property(PropertyType::Luck, 2.0f));
    EXPECT_TRUE(ItemGenerator::isDuplicateProperty(item, Property(PropertyType::Luck, 4.0f)));
    EXPECT_FALSE(ItemGenerator::isDuplicateProperty(item, Property(PropertyType::Rotation, 2.0f)));
    // A null item counts as one without properties, so the answer is false and nothing is
    // dereferenced.
    EXPECT_FALSE(ItemGenerator::isDuplicateProperty(nullptr, Property()));
}

} // namespace
} // namespace tavelorn::items
