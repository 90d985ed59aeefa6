/*
 * Checks what the Analytics functions send to the platform host. A RecordingHost is installed in
 * Platform for each test, a report function is run, and the one recorded call is compared by
 * method name and arguments. Events travel as category, action, label and a value of 1, while
 * dimensions travel as an index with a decimal string.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/shared/ItemType.h"
#include "platform/Analytics.h"
#include "platform/Platform.h"
#include "support/RecordingHost.h"

namespace tavelorn {
namespace {

using items::ItemType;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setHost(host); }
    // Platform holds the host globally, so it is removed again; otherwise later tests would go on
    // reporting to this one's recorder.
    void TearDown() override { Platform::setHost(nullptr); }

    /// The strings and integers of the one call `report` made.
    std::vector<platform::HostArgument> onlyCall(const std::function<void()>& report,
                                                 const char* method) {
        // The recorder keeps earlier calls, so the count is taken relative to this point. That
        // lets one test run many cases against the same host.
        const size_t before = host->calls().size();
        report();
        const auto calls = host->calls();
        EXPECT_EQ(calls.size(), before + 1) << method;
        // The ASSERT macros only work in functions returning void, so the early exit is written by
        // hand. The empty list then fails the caller's size check before any argument is read.
        if (calls.size() != before + 1) {
            return {};
        }
        EXPECT_EQ(calls.back().name, method);
        return calls.back().arguments;
    }

    std::shared_ptr<testsupport::RecordingHost> host =
        std::make_shared<testsupport::RecordingHost>();
};

TEST_F(AnalyticsTest, EventsCarryTheirVocabularyAndValueOne) {
    struct Case {
        std::function<void()> report;
        const char* category;
        const char* action;
        const char* label;
    };
    // Item labels are body slots, not enumerator names: Helmet reports "head" and Boots "feet".
    // The values 4 and -1 match no item type and must give "none" instead of failing.
    const Case cases[] = {
        {[] { Analytics::trackSharing("Twitter", "Score Share"); }, "Sharing", "Twitter",
         "Score Share"},
        {[] { Analytics::trackSharing("Facebook", "Item Share"); }, "Sharing", "Facebook",
         "Item Share"},
        {[] { Analytics::trackDeathType("Stone"); }, "Death", "Died", "Stone"},
        {[] { Analytics::trackDeathType("Quit Game"); }, "Death", "Died", "Quit Game"},
        {[] { Analytics::trackLifeSaved(); }, "Death", "Revived", ""},
        {[] { Analytics::trackItemPurchase(ItemType::Chest); }, "Items", "Purchased", "chest"},
        {[] { Analytics::trackItemSold(ItemType::Helmet); }, "Items", "Sold", "head"},
        {[] { Analytics::trackItemEquipped(ItemType::Wrist); }, "Items", "Equipped", "wrist"},
        {[] { Analytics::trackItemEquipped(ItemType::Boots); }, "Items", "Equipped", "feet"},
        {[] { Analytics::trackItemSold(static_cast<ItemType>(4)); }, "Items", "Sold", "none"},
        {[] { Analytics::trackItemPurchase(static_cast<ItemType>(-1)); }, "Items", "Purchased",
         "none"},
        {[] { Analytics::trackTreasureCollected(); }, "Collectibles", "Collected", "Treasure"},
        {[] { Analytics::trackTreasureMissed(); }, "Collectibles", "Missed", "Treasure"},
    };
    for (const Case& c : cases) {
        const auto arguments = onlyCall(c.report, "trackEvent");
        // Asserted before indexing, since reading past a shorter list would be undefined.
        ASSERT_EQ(arguments.size(), 4u);
        EXPECT_EQ(std::get<std::string>(arguments[0]), c.category);
        EXPECT_EQ(std::get<std::string>(arguments[1]), c.action);
        EXPECT_EQ(std::get<std::string>(arguments[2]), c.label);
        // std::get throws when the argument holds another type, so this also requires a 32-bit
        // integer.
        EXPECT_EQ(std::get<int32_t>(arguments[3]), 1);
    }
}

TEST_F(AnalyticsTest, DimensionsAreIndexedAndDecimal) {
    struct Case {
        std::function<void()> report;
        int index;
        const char* value;
    };
    // Numbers are sent as plain decimal text with no grouping, as in "1450", and a negative
    // distance keeps its sign. Level, purchases and distance use indexes 1, 2 and 3.
    const Case cases[] = {
        {[] { Analytics::trackLevelReached(3); }, 1, "3"},
        {[] { Analytics::trackTotalItemPurchased(12); }, 2, "12"},
        {[] { Analytics::trackDistanceReached(1450); }, 3, "1450"},
        {[] { Analytics::trackDistanceReached(-5); }, 3, "-5"},
    };
    for (const Case& c : cases) {
        const auto arguments = onlyCall(c.report, "trackCustomDimension");
        ASSERT_EQ(arguments.size(), 2u);
        EXPECT_EQ(std::get<int32_t>(arguments[0]), c.index);
        EXPECT_EQ(std::get<std::string>(arguments[1]), c.value);
    }
    // A scene goes out as a screen view with the name as its only argument.
    const auto arguments =
        onlyCall([] { Analytics::trackScene("End Game Scene"); }, "trackScreenView");
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(std::get<std::string>(arguments[0]), "End Game Scene");
}

} // namespace
} // namespace tavelorn
