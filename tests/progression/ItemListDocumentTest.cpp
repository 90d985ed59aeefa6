/*
 * Checks the JSON form of an item list in both directions. write turns items into compact text,
 * and read fills a vector from such text and reports how well that went. Sound means nothing was
 * wrong, Repaired means that entries were dropped or members replaced by defaults, and Broken
 * means that no list could be found at all. Damage is also expected in the log, so the tests
 * compare status, item count and message together.
 */
#include <cfloat>
#include <string>

#include <gtest/gtest.h>

#include "progression/ItemListDocument.h"
#include "support/LogCapture.h"

namespace tavelorn::items {
namespace {

using Status = ItemListDocument::Status;

// The expected text fixes the order of the members, the numeric enum values and the escaping of
// quotes. The image name given to the constructor does not appear in it, so it is not part of the
// stored form.
TEST(ItemListDocument, WritesCompactMembersInTheirOrder) {
    auto item = std::make_shared<Item>(ItemType::Helmet, ItemQuality::Rare, "Amber \"helmet\"",
                                       true, false, 10.0f, 1234, 2, "head_rare.png");
    item->addProperty(Property(PropertyType::Rotation, 2.0f));
    item->addProperty(Property(PropertyType::Luck, 1.5f));
    EXPECT_EQ(ItemListDocument::write({item}),
              "{\"items\":[{\"item_name\":\"Amber \\\"helmet\\\"\",\"equipped\":true,"
              "\"owned\":false,\"type\":1,\"quality\":2,\"price\":1234,\"weight\":10.0,"
              "\"level\":2,\"properties\":[{\"type\":0,\"value\":2.0},{\"type\":5,\"value\":1.5}"
              "]}]}");
    // An empty list still writes its "items" member, because read treats an object without that
    // array as Broken.
    EXPECT_EQ(ItemListDocument::write({}), "{\"items\":[]}");
}

TEST(ItemListDocument, FloatsReadBackExactly) {
    // Several of these need more digits than a short decimal gives: 24.000002f written as 24.0
    // would read back as the neighbouring float. FLT_MIN adds the smallest normal float, which
    // needs an exponent.
    const float values[] = {0.1f, 0.3f, 24.000002f, 99.99999f, 1.0f / 3.0f, FLT_MIN};
    for (const float value : values) {
        auto item = std::make_shared<Item>(ItemType::Wrist, ItemQuality::Epic, "w", false, true,
                                           value, 1, 5, "");
        item->addProperty(Property(PropertyType::MagnetForce, value));
        std::vector<std::shared_ptr<Item>> loaded;
        ASSERT_EQ(ItemListDocument::read(ItemListDocument::write({item}), "test", loaded),
                  Status::Sound);
        ASSERT_EQ(loaded.size(), 1u);
        // Exact equality is intended here; a tolerance would hide the lost digits this test looks
        // for.
        EXPECT_EQ(loaded[0]->getWeight(), value);
        EXPECT_EQ(loaded[0]->getProperties().at(0).getPropertyValue(), value);
    }
}

TEST(ItemListDocument, DamageIsLoggedAndReadAsDefaults) {
    struct Case {
        const char* text;
        Status status;
        size_t items;
        // Part of an expected message, not the whole of it; a row may cause further messages.
        const char* logged;
    };
    // Entries that are not objects are dropped, so [1,"x",null] gives no items, and the message
    // for null says item 2 because counting starts at 0. An empty object is kept as an item made
    // of defaults. Text after the closing brace makes the whole document Broken.
    const Case cases[] = {
        {"", Status::Broken, 0, "not valid JSON"},
        {"{\"items\":[]} trailing", Status::Broken, 0, "not valid JSON"},
        {"[]", Status::Broken, 0, "no \"items\" array"},
        {"{}", Status::Broken, 0, "no \"items\" array"},
        {"{\"items\":{}}", Status::Broken, 0, "no \"items\" array"},
        {"{\"items\":[1,\"x\",null]}", Status::Repaired, 0, "item 2 is not an object"},
        {"{\"items\":[{}]}", Status::Repaired, 1, "\"item_name\" is missing"},
        {"{\"items\":[{\"item_name\":\"a\",\"equipped\":1,\"owned\":true,\"type\":1.5,"
         "\"quality\":2,\"price\":\"9\",\"weight\":10,\"level\":2,\"properties\":[]}]}",
         Status::Repaired, 1, "\"equipped\" is missing or not true or false"},
        {"{\"items\":[{\"item_name\":\"a\",\"equipped\":true,\"owned\":true,\"type\":1,"
         "\"quality\":2,\"price\":9,\"weight\":10,\"level\":2,"
         "\"properties\":[{\"type\":\"x\"},7]}]}",
         Status::Repaired, 1, "property 1 is not an object"},
        {"{\"items\":[{\"item_name\":\"a\",\"equipped\":true,\"owned\":true,\"type\":1,"
         "\"quality\":2,\"price\":9,\"weight\":10,\"level\":2,\"properties\":{}}]}",
         Status::Repaired, 1, "\"properties\" is missing or not an array"},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps a message from one row from satisfying the check of the
        // next.
        testsupport::LogCapture log;
        std::vector<std::shared_ptr<Item>> items;
        EXPECT_EQ(ItemListDocument::read(c.text, "test", items), c.status) << c.text;
        EXPECT_EQ(items.size(), c.items) << c.text;
        EXPECT_TRUE(log.contains(c.logged)) << c.text;
    }
}

// The numeric zero is read as an enum value, so a missing type becomes Chest and a missing quality
// becomes Sold. That differs from a default constructed Item, whose quality is Normal.
TEST(ItemListDocument, MissingMembersReadAsZeroFalseAndEmpty) {
    std::vector<std::shared_ptr<Item>> items;
    ItemListDocument::read("{\"items\":[{\"properties\":[{}]}]}", "test", items);
    ASSERT_EQ(items.size(), 1u);
    const Item& item = *items[0];
    EXPECT_EQ(item.getItemName(), "");
    EXPECT_FALSE(item.isEquipped());
    EXPECT_FALSE(item.isOwned());
    EXPECT_EQ(item.getItemType(), ItemType::Chest);
    EXPECT_EQ(item.getItemQuality(), ItemQuality::Sold);
    EXPECT_EQ(item.getImageName(), "");
    EXPECT_EQ(item.getPrice(), 0);
    EXPECT_EQ(item.getWeight(), 0.0f);
    EXPECT_EQ(item.getItemLevel(), 0);
    ASSERT_EQ(item.getProperties().size(), 1u);
    EXPECT_EQ(item.getProperties()[0].getPropertyValue(), 0.0f);
}

// 1e300 fits a double but not a float, and converting it directly is undefined in C++. The value
// has to be limited first, keeping its sign.
TEST(ItemListDocument, OutOfRangeNumbersStayInsideTheFloatRange) {
    std::vector<std::shared_ptr<Item>> items;
    ItemListDocument::read("{\"items\":[{\"weight\":1e300,\"properties\":[{\"type\":2,"
                           "\"value\":-1e300}]}]}",
                           "test", items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->getWeight(), FLT_MAX);
    EXPECT_EQ(items[0]->getProperties()[0].getPropertyValue(), -FLT_MAX);
}

TEST(ItemListDocument, DeepNestingIsAnErrorNotACrash) {
    // The brackets are balanced, so the depth alone is the problem. A parser that calls itself for
    // each level could run out of stack here.
    const std::string deep =
        "{\"items\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::vector<std::shared_ptr<Item>> items;
    // Either Broken or Repaired is accepted; what matters is that the call returns and does not
    // report Sound.
    EXPECT_NE(ItemListDocument::read(deep, "test", items), Status::Sound);
}

} // namespace
} // namespace tavelorn::items
