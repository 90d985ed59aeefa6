/*
 * Checks how Prefs turns typed values and item lists into text, enciphers the text into a
 * KeyValueStore and reads it back. The tests disturb each stage in turn: text that is no number,
 * bytes that do not decipher, JSON that is cut off. An absent or undecipherable value reads as the
 * caller's default text, a broken list as empty, and damaged entries are copied aside. The cipher
 * key is static and shared by the tests, while each test has its own folder and store.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared/PreferenceKeys.h"
#include "engine/base/storage/KeyValueStore.h"
#include "progression/Prefs.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace tavelorn {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    // The key outlives the fixture, so a test that changed it must not pass it on to the next one.
    void TearDown() override { Prefs::setCipherKey(""); }

    testsupport::TempFolder folder;
    engine::KeyValueStore store{folder.file("prefs.db")};
};

TEST_F(PrefsTest, NumbersAreStoredInTheStreamTextForms) {
    Prefs prefs(store);
    struct FloatCase {
        float value;
        const char* text;
    };
    // Default stream formatting keeps six significant digits, so saving a float can lose
    // precision: 1234567 becomes 1.23457e+06. Exponent form starts at 1e+06 and below 0.0001,
    // which is why values on both sides of each limit are listed.
    const FloatCase floats[] = {
        {1234567.0f, "1.23457e+06"},
        {1.0f / 3.0f, "0.333333"},
        {1000000.0f, "1e+06"},
        {999999.0f, "999999"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {100.0f, "100"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
    };
    for (const FloatCase& c : floats) {
        prefs.saveData("value", c.value);
        EXPECT_EQ(prefs.loadData<std::string>("value", ""), c.text) << c.value;
    }
    prefs.saveData("value", 2.0 / 3.0);
    EXPECT_EQ(prefs.loadData<std::string>("value", ""), "0.666667");
    prefs.saveData("value", -42);
    EXPECT_EQ(prefs.loadData<std::string>("value", ""), "-42");
    prefs.saveData("value", 1700000000123L);
    EXPECT_EQ(prefs.loadData<std::string>("value", ""), "1700000000123");
    prefs.saveData("value", false);
    EXPECT_EQ(prefs.loadData<std::string>("value", ""), "false");
    prefs.saveData("value", true);
    EXPECT_EQ(prefs.loadData<std::string>("value", ""), "true");
}

TEST_F(PrefsTest, ValuesComeBackAsTheirType) {
    Prefs prefs(store);
    EXPECT_EQ(prefs.loadData<int>(key_money, "0"), 0);
    prefs.saveData(key_money, 1500);
    EXPECT_EQ(prefs.loadData<int>(key_money, "0"), 1500);
    prefs.saveData(key_highscore, 1234567.0f);
    // Digits lost on saving stay lost: the stored text is 1.23457e+06, which reads as 1234570.
    EXPECT_EQ(prefs.loadData<float>(key_highscore, "0"), 1234570.0f);
    prefs.saveData(key_timestamp, 1700000000L);
    EXPECT_EQ(prefs.loadTimestamp(), 1700000000L);
    prefs.saveData("flag", false);
    EXPECT_FALSE(prefs.loadData<bool>("flag", "true"));
    prefs.saveData("text", std::string("with spaces and \xc3\xa9"));
    EXPECT_EQ(prefs.loadData<std::string>("text", ""), "with spaces and \xc3\xa9");
    prefs.saveData("empty", std::string());
    // A stored empty text counts as present, so the default is not used.
    EXPECT_EQ(prefs.loadData<std::string>("empty", "default"), "");
}

TEST_F(PrefsTest, AbsentKeysReadTheirDefaultText) {
    Prefs prefs(store);
    EXPECT_EQ(prefs.loadData<int>("absent", "42"), 42);
    EXPECT_EQ(prefs.loadData<float>("absent", "0.5"), 0.5f);
    EXPECT_TRUE(prefs.loadData<bool>("absent", "true"));
    // The default is parsed like a stored value, and the text "yes" does not count as true.
    EXPECT_FALSE(prefs.loadData<bool>("absent", "yes"));
    EXPECT_EQ(prefs.loadData<std::string>("absent", "text"), "text");
    EXPECT_TRUE(prefs.showTutorial());
    EXPECT_TRUE(prefs.showHorseTutorial());
    EXPECT_TRUE(prefs.showGliderTutorial());
    EXPECT_FALSE(prefs.isScreenRecord());
    EXPECT_EQ(prefs.loadTimestamp(), 0);
    EXPECT_TRUE(prefs.loadOwnedItems().empty());
}

TEST_F(PrefsTest, TextThatIsNoNumberReadsAsZero) {
    Prefs prefs(store);
    // Parsing skips leading blanks and stops at the first character that does not fit, so 12abc
    // gives 12. Text without a number gives 0 and not the default 5, because the key is present.
    const std::pair<const char*, int> cases[] = {{"abc", 0}, {"", 0}, {"12abc", 12}, {" 7", 7}};
    for (const auto& [text, value] : cases) {
        prefs.saveData(key_money, std::string(text));
        EXPECT_EQ(prefs.loadData<int>(key_money, "5"), value) << text;
    }
    prefs.saveData("flag", std::string("1"));
    EXPECT_FALSE(prefs.loadData<bool>("flag", "true"));
}

TEST_F(PrefsTest, CipherTextIsFourBytesPerWordPlusTheLengthWord) {
    Prefs prefs(store);
    // The size is 4 * ceil(length / 4) + 4: five characters need two words, 8 bytes, plus the
    // length word, 12 in all. Lengths next to a multiple of four show whether the rounding is
    // right.
    const std::pair<size_t, size_t> cases[] = {{0, 4},  {1, 8},  {4, 8},    {5, 12},
                                               {8, 12}, {9, 16}, {100, 104}};
    for (const auto& [length, size] : cases) {
        std::vector<uint8_t> bytes;
        prefs.encryptData(std::string(length, 'x'), bytes);
        EXPECT_EQ(bytes.size(), size) << length;
        // Deciphering works in place: on success the vector holds the plain text, with the padding
        // cut off.
        ASSERT_TRUE(prefs.decryptData(bytes)) << length;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(length, 'x'));
    }
}

TEST_F(PrefsTest, OnlyTheFirstFourKeyBytesCount) {
    Prefs prefs(store);
    Prefs::setCipherKey("abcdEFGHIJKLM");
    prefs.saveData(key_money, 777);
    // Shares only abcd with the key used for saving, yet reads 777. The key abce differs in the
    // fourth byte, and the value falls back to its default.
    Prefs::setCipherKey("abcdXYZ");
    EXPECT_EQ(prefs.loadData<int>(key_money, "0"), 777);
    Prefs::setCipherKey("abce");
    EXPECT_EQ(prefs.loadData<int>(key_money, "0"), 0);
    Prefs::setCipherKey("");
    EXPECT_EQ(Prefs::cipherKey(), encryption_key);
}

TEST_F(PrefsTest, ValueThatDoesNotDecipherIsKeptAsideAndReadsItsDefault) {
    // Nine bytes cannot be whole four-byte words. The eight of otherGarbage have a valid size, so
    // there the contents must be rejected.
    const std::vector<uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<uint8_t> otherGarbage = {9, 9, 9, 9, 9, 9, 9, 9};
    store.setDataForKey(key_money, garbage);
    Prefs prefs(store);
    testsupport::LogCapture log;
    EXPECT_EQ(prefs.loadData<int>(key_money, "0"), 0);
    EXPECT_TRUE(log.contains("\"thunders\" does not decipher"));
    EXPECT_EQ(store.getDataForKey("thunders.damaged"), garbage);

    // The next save replaces the value; the first damaged copy stays.
    prefs.saveData(key_money, 10);
    EXPECT_EQ(prefs.loadData<int>(key_money, "0"), 10);
    store.setDataForKey(key_money, otherGarbage);
    EXPECT_EQ(prefs.loadData<int>(key_money, "3"), 3);
    EXPECT_EQ(store.getDataForKey("thunders.damaged"), garbage);
}

TEST_F(PrefsTest, DamagedFlagsReadTheirDefaultsAtConstruction) {
    // Stored before Prefs exists, because the constructor reads the flags. Three bytes are no
    // whole word, while twelve pass on size and fail on content.
    store.setDataForKey(key_show_horse_tutorial, std::vector<uint8_t>{1, 2, 3});
    store.setDataForKey(key_screen_record, std::vector<uint8_t>(12, 0xff));
    Prefs prefs(store);
    EXPECT_TRUE(prefs.showHorseTutorial());
    EXPECT_FALSE(prefs.isScreenRecord());
}

TEST_F(PrefsTest, FlagsAreCachedAndSurviveARestart) {
    {
        Prefs prefs(store);
        prefs.setShowHorseTutorial(false);
        prefs.setShowGliderTutorial(false);
        prefs.setScreenRecord(true);
        prefs.setShowTutorial(false);
        EXPECT_FALSE(prefs.showHorseTutorial());
        EXPECT_FALSE(prefs.showGliderTutorial());
        EXPECT_TRUE(prefs.isScreenRecord());
        EXPECT_FALSE(prefs.showTutorial());
        // The store below opens the same file while the first one is still open, so the values
        // must be written out by then.
        prefs.flush();
    }
    engine::KeyValueStore reopened(folder.file("prefs.db"));
    Prefs prefs(reopened);
    EXPECT_FALSE(prefs.showHorseTutorial());
    EXPECT_FALSE(prefs.showGliderTutorial());
    EXPECT_TRUE(prefs.isScreenRecord());
    EXPECT_FALSE(prefs.showTutorial());
}

TEST_F(PrefsTest, ItemListsRoundTrip) {
    Prefs prefs(store);
    auto helmet = std::make_shared<items::Item>(items::ItemType::Helmet, items::ItemQuality::Rare,
                                                "Amber helmet of Luck", true, true, 24.5f, 1234, 3,
                                                "ignored.png");
    helmet->addProperty(items::Property(items::PropertyType::Rotation, 2.0f));
    helmet->addProperty(items::Property(items::PropertyType::MagnetForce, 0.1f));
    auto boots =
        std::make_shared<items::Item>(items::ItemType::Boots, items::ItemQuality::Normal,
                                      "Iron boots of Ease", false, false, 10.0f, 150, 1, "");
    prefs.saveOwnedItems({helmet, boots});
    prefs.saveShopItems({});
    EXPECT_EQ(prefs.loadData<std::string>(key_store_items, ""), "{\"items\":[]}");

    const auto loaded = prefs.loadOwnedItems();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->getItemName(), "Amber helmet of Luck");
    EXPECT_TRUE(loaded[0]->isEquipped());
    EXPECT_TRUE(loaded[0]->isOwned());
    EXPECT_EQ(loaded[0]->getItemType(), items::ItemType::Helmet);
    EXPECT_EQ(loaded[0]->getItemQuality(), items::ItemQuality::Rare);
    EXPECT_EQ(loaded[0]->getPrice(), 1234);
    EXPECT_EQ(loaded[0]->getSellPrice(), 370);
    EXPECT_EQ(loaded[0]->getWeight(), 24.5f);
    EXPECT_EQ(loaded[0]->getItemLevel(), 3);
    // The image name is derived from type and quality instead of being stored, so the ignored.png
    // given above does not come back.
    EXPECT_EQ(loaded[0]->getImageName(), "head_rare.png");
    const auto properties = loaded[0]->getProperties();
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[1].getPropertyType(), items::PropertyType::MagnetForce);
    EXPECT_EQ(properties[1].getPropertyValue(), 0.1f);
    EXPECT_FALSE(loaded[1]->isEquipped());
    EXPECT_EQ(loaded[1]->getImageName(), "boots_normal.png");
    EXPECT_TRUE(prefs.loadShopItems().empty());
}

TEST_F(PrefsTest, BrokenItemListReadsEmptyAndIsKeptAside) {
    Prefs prefs(store);
    prefs.saveData(key_owned_items, std::string("{\"items\":[{\"item_name\":\"cut off"));
    // Taken before the load to compare raw bytes: the text deciphers well and only its JSON is
    // incomplete, and the copy kept aside is the enciphered entry.
    const std::vector<uint8_t> stored = store.getDataForKey(key_owned_items);
    testsupport::LogCapture log;
    EXPECT_TRUE(prefs.loadOwnedItems().empty());
    EXPECT_TRUE(log.contains("\"ownedItems\" is not valid JSON"));
    EXPECT_EQ(store.getDataForKey("ownedItems.damaged"), stored);
    EXPECT_TRUE(prefs.loadItems("not json").empty());
}

} // namespace
} // namespace tavelorn
