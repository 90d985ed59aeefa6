/*
 * Checks how a Player turns owned and worn items into attributes, keeps money, high score and
 * distances, and comes back from storage. Tests build a Player on the fixture's Prefs, which
 * writes to a KeyValueStore in a temporary folder, and feed it items made by item(). Results are
 * read through getHeroStats(), the item lists and the calls the host recorded. The restart test
 * saves and then opens a second store on the same file.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/shared/PreferenceKeys.h"
#include "engine/base/storage/KeyValueStore.h"
#include "platform/Platform.h"
#include "progression/Player.h"
#include "progression/Prefs.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

namespace tavelorn {
namespace {

using items::Item;
using items::ItemQuality;
using items::ItemType;
using items::Property;
using items::PropertyType;

// Fixes quality, name, price and level so that a test states only what it depends on. Each call
// makes a new object, which matters because the tests compare items by pointer.
std::shared_ptr<Item> item(ItemType type, std::initializer_list<Property> properties,
                           float weight = 10.0f, bool equipped = false) {
    auto made = std::make_shared<Item>(type, ItemQuality::Normal, "item", equipped, true, weight,
                                       100, 1, "");
    for (const Property& property : properties) {
        made->addProperty(property);
    }
    return made;
}

class PlayerTest : public ::testing::Test {
protected:
    // The host is process-wide, so it is cleared after each test; otherwise one test's recorder
    // would stay installed for the next.
    void SetUp() override { Platform::setHost(host); }
    void TearDown() override { Platform::setHost(nullptr); }

    // Declaration order matters: store opens a file in folder and prefs is built on store, so each
    // must be constructed first and destroyed last.
    testsupport::TempFolder folder;
    engine::KeyValueStore store{folder.file("prefs.db")};
    Prefs prefs{store};
    std::shared_ptr<testsupport::RecordingHost> host =
        std::make_shared<testsupport::RecordingHost>();
};

TEST_F(PlayerTest, FirstLaunchIsAnEmptyProfileWithBaseAttributes) {
    Player player(prefs);
    EXPECT_EQ(player.getMoney(), 0);
    EXPECT_EQ(player.getHighScore(), 0);
    EXPECT_EQ(player.getTotalItems(), 0);
    EXPECT_TRUE(player.getOwnedItems().empty());
    EXPECT_EQ(player.calculatePlayerLevel(), 0.0f);
    const auto stats = player.getHeroStats();
    EXPECT_EQ(stats->rotation, 3.0f);
    EXPECT_EQ(stats->luck, 50.0f);
    EXPECT_EQ(stats->lives, 0);
}

TEST_F(PlayerTest, WornItemsRaiseTheAttributes) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Item>> worn;
        HeroStats expected;
    };
    // Changes only the named fields of default HeroStats, so an attribute that rises by mistake
    // fails against its default.
    const auto stats = [](auto change) {
        HeroStats s;
        change(s);
        return s;
    };
    // Rotation percentages are summed before they are applied: 2 + 3 = 5 % on the base 3.0 gives
    // 3.15. Applied one after the other they would give 3 * 1.02 * 1.03 = 3.1518 and fail. Luck
    // simply adds to its base, 50 + 4 = 54, and a crash recovery total of 2.9 is cut, not rounded
    // to 3.
    const Case cases[] = {
        {"rotation is a percentage over all worn items",
         {item(ItemType::Helmet, {{PropertyType::Rotation, 2.0f}}),
          item(ItemType::Boots, {{PropertyType::Rotation, 3.0f}})},
         stats([](HeroStats& s) { s.rotation = 3.15f; })},
        {"two lives of 1 make 2",
         {item(ItemType::Chest, {{PropertyType::Life, 1.0f}}),
          item(ItemType::Helmet, {{PropertyType::Life, 1.0f}})},
         stats([](HeroStats& s) { s.lives = 2; })},
        {"crash recovery 1 + 1.9 truncates to 2",
         {item(ItemType::Wrist, {{PropertyType::CrashRecovery, 1.0f}}),
          item(ItemType::Boots, {{PropertyType::CrashRecovery, 1.9f}})},
         stats([](HeroStats& s) { s.taps = 2; })},
        {"additive attributes",
         {item(ItemType::Wrist, {{PropertyType::SprintDuration, 0.5f},
                                 {PropertyType::AdrenalineRegeneration, 2.0f},
                                 {PropertyType::Luck, 4.0f},
                                 {PropertyType::MagnetForce, 0.3f}})},
         stats([](HeroStats& s) {
             s.SPRINT_DURATION = 1.5f;
             s.adrenalineRegeneration = 4.0f;
             s.luck = 54.0f;
             s.magnetForce = 0.3f;
         })},
        {"glider duration raises nothing",
         {item(ItemType::Chest, {{PropertyType::GliderDuration, 2.5f}})},
         HeroStats()},
    };
    for (const Case& c : cases) {
        Player player(prefs);
        for (const auto& worn : c.worn) {
            player.addOwnedItem(worn);
            player.addEquippedItem(worn);
        }
        const HeroStats& s = *player.getHeroStats();
        EXPECT_FLOAT_EQ(s.rotation, c.expected.rotation) << c.name;
        EXPECT_FLOAT_EQ(s.SPRINT_DURATION, c.expected.SPRINT_DURATION) << c.name;
        EXPECT_FLOAT_EQ(s.adrenalineRegeneration, c.expected.adrenalineRegeneration) << c.name;
        EXPECT_FLOAT_EQ(s.luck, c.expected.luck) << c.name;
        EXPECT_FLOAT_EQ(s.magnetForce, c.expected.magnetForce) << c.name;
        EXPECT_FLOAT_EQ(s.gliderDuration, c.expected.gliderDuration) << c.name;
        EXPECT_EQ(s.lives, c.expected.lives) << c.name;
        EXPECT_EQ(s.taps, c.expected.taps) << c.name;
    }
}

TEST_F(PlayerTest, WearingASecondItemOfASlotTakesOffTheFirst) {
    Player player(prefs);
    const auto first = item(ItemType::Helmet, {{PropertyType::Luck, 5.0f}});
    const auto second = item(ItemType::Helmet, {{PropertyType::Luck, 1.0f}});
    const auto boots = item(ItemType::Boots, {});
    player.addOwnedItem(first);
    player.addOwnedItem(second);
    player.addOwnedItem(boots);
    player.addEquippedItem(first);
    player.addEquippedItem(boots);
    // Held across the swap to show that wearing an item publishes a new attribute object instead
    // of editing the one handed out: luck is 50 + 5 = 55 here and 50 + 1 = 51 afterwards.
    const auto before = player.getHeroStats();
    player.addEquippedItem(second);
    EXPECT_FALSE(first->isEquipped());
    EXPECT_TRUE(second->isEquipped());
    EXPECT_EQ(player.getEquippedItems(), (std::vector<std::shared_ptr<Item>>{boots, second}));
    EXPECT_EQ(player.getOwnedItems().size(), 3u);
    EXPECT_EQ(player.getHeroStats()->luck, 51.0f);
    // Holders of the old attributes keep them.
    EXPECT_EQ(before->luck, 55.0f);
}

TEST_F(PlayerTest, AnItemThatArrivesWornIsWornAtOnceAndCounted) {
    Player player(prefs);
    const auto old = item(ItemType::Chest, {});
    player.addOwnedItem(old);
    player.addEquippedItem(old);
    // Its worn flag is already set, so addOwnedItem() alone must put it in the chest slot and
    // displace the old item.
    const auto arriving = item(ItemType::Chest, {{PropertyType::Life, 1.0f}}, 10.0f, true);
    player.addOwnedItem(arriving);
    EXPECT_FALSE(old->isEquipped());
    EXPECT_EQ(player.getEquippedItems(), (std::vector<std::shared_ptr<Item>>{arriving}));
    EXPECT_EQ(player.getHeroStats()->lives, 1);
    EXPECT_EQ(player.getTotalItems(), 2);
    const auto calls = host->calls();
    // One call per owned item and none for wearing. The assertion also ends the test before
    // calls[1] could be read out of range.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].name, "trackCustomDimension");
    EXPECT_EQ(std::get<int32_t>(calls[1].arguments[0]), 2);
    EXPECT_EQ(std::get<std::string>(calls[1].arguments[1]), "2");
    player.addOwnedItem(nullptr);
    player.addEquippedItem(nullptr);
    player.removeItem(nullptr);
    EXPECT_EQ(player.getTotalItems(), 2);
}

TEST_F(PlayerTest, SellingRemovesEveryOccurrenceAndKeepsTheFlags) {
    Player player(prefs);
    const auto sold = item(ItemType::Wrist, {{PropertyType::Luck, 3.0f}});
    player.addOwnedItem(sold);
    // Added twice on purpose: a removal that stopped at the first match would leave an entry
    // behind.
    player.addOwnedItem(sold);
    player.addEquippedItem(sold);
    player.removeItem(sold);
    EXPECT_TRUE(player.getOwnedItems().empty());
    EXPECT_TRUE(player.getEquippedItems().empty());
    // The item keeps its worn flag after the sale although the list and the attributes no longer
    // count it, so the flag alone does not tell that the player wears it.
    EXPECT_TRUE(sold->isEquipped());
    EXPECT_EQ(player.getHeroStats()->luck, 50.0f);
}

TEST_F(PlayerTest, MoneyHighscoreLevelAndDistances) {
    Player player(prefs);
    player.addMoney(500);
    player.removeMoney(700);
    EXPECT_EQ(player.getMoney(), -200);
    player.setHighscore(800);
    player.setHighscore(500);
    EXPECT_EQ(player.getHighScore(), 800);
    for (const float weight : {10.0f, 24.5f, 17.0f}) {
        player.addOwnedItem(item(ItemType::Boots, {}, weight));
    }
    // The level is the weight of the heaviest owned item, whether worn or not.
    EXPECT_EQ(player.calculatePlayerLevel(), 24.5f);
    // No distances yet gives 0 rather than a division by zero; later (100 + 101) / 2 = 100.5 is
    // cut to 100.
    EXPECT_EQ(player.getAvarageDistance(), 0);
    player.addDistanceReached(100);
    player.addDistanceReached(101);
    EXPECT_EQ(player.getAvarageDistance(), 100);
}

TEST_F(PlayerTest, StoredHighscoresTruncateTowardZero) {
    // Flooring would turn -3.7 into -4. 1e+30 must be limited before the conversion, because
    // turning an out-of-range float into an int is undefined in C++.
    const std::pair<const char*, int> cases[] = {
        {"1234.9", 1234}, {"-3.7", -3}, {"1e+30", 2147483647}, {"junk", 0}};
    for (const auto& [text, expected] : cases) {
        prefs.saveData(key_highscore, std::string(text));
        EXPECT_EQ(Player(prefs).getHighScore(), expected) << text;
    }
}

TEST_F(PlayerTest, TheProfileSurvivesARestart) {
    {
        Player player(prefs);
        player.addMoney(1500);
        player.setHighscore(4321);
        const auto worn = item(ItemType::Helmet, {{PropertyType::Rotation, 5.0f}}, 33.0f);
        player.addOwnedItem(item(ItemType::Boots, {}, 12.0f));
        player.addOwnedItem(worn);
        player.addEquippedItem(worn);
        player.save();
    }
    engine::KeyValueStore reopened(folder.file("prefs.db"));
    Prefs again(reopened);
    Player player(again);
    EXPECT_EQ(player.getMoney(), 1500);
    EXPECT_EQ(player.getHighScore(), 4321);
    EXPECT_EQ(player.getTotalItems(), 2);
    ASSERT_EQ(player.getOwnedItems().size(), 2u);
    ASSERT_EQ(player.getEquippedItems().size(), 1u);
    // The worn list must share the object in the owned list; with a separate copy, changes to one
    // would miss the other.
    EXPECT_EQ(player.getEquippedItems()[0], player.getOwnedItems()[1]);
    EXPECT_FLOAT_EQ(player.getHeroStats()->rotation, 3.15f);
    EXPECT_EQ(player.calculatePlayerLevel(), 33.0f);
}

} // namespace
} // namespace tavelorn
