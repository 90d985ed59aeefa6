/*
 * Checks the number, time and equipment helpers of Utils. The equipment tests build a skeleton in
 * memory from a table of slots, dress it through equipRunningItem() or equipPushItem(), and
 * compare the attachment shown on every slot of the table with an expected map. The running and
 * the push figure take the same items but differ in slot and attachment names, so each has its own
 * table.
 */
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Director.h"
#include "engine/skeleton/AtlasReader.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "engine/skeleton/SkeletonNode.h"
#include "hero/Utils.h"
#include "progression/Item.h"

namespace tavelorn {
namespace {

TEST(UtilsFormatValueWithComma, GroupsThousands) {
    struct Case {
        float value;
        int decimals;
        const char* expected;
    };
    // The rows cover 999 just below the first comma and 1000 at it, two commas in 1234567, a sign
    // that stays ahead of the digits, and a negative number of decimals, which counts as none.
    // 1234567 is exact in a float, which holds whole numbers exactly up to 16777216.
    const Case cases[] = {
        {999.0f, 0, "999"},           {1000.0f, 0, "1,000"},  {1000.0f, 2, "1,000.00"},
        {1234567.0f, 0, "1,234,567"}, {0.0f, 0, "0"},         {-1500.0f, 0, "-1,500"},
        {12.5f, 1, "12.5"},           {1000.0f, -3, "1,000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::formatValueWithComma(c.value, c.decimals), c.expected)
            << c.value << " with " << c.decimals << " decimals";
    }
}

TEST(UtilsFormatValueWithComma, DoesNotTouchTheGlobalLocale) {
    Utils::formatValueWithComma(1000.0f, 0);
    // A new stream takes the global locale, so it would print "1,000" if the call had left its
    // grouping behind there.
    std::ostringstream plain;
    plain << 1000;
    EXPECT_EQ(plain.str(), "1000");
}

TEST(UtilsTime, CountdownIsTheDifference) {
    EXPECT_FLOAT_EQ(Utils::getCountdownTime(100, 7300), 7200.0f);
    // A second time earlier than the first gives a negative result; it is not cut off at zero.
    EXPECT_FLOAT_EQ(Utils::getCountdownTime(7300, 100), -7200.0f);
}

TEST(UtilsTime, SplitsSecondsKeepingFractions) {
    FormatedTime time;
    Utils::formatTime(&time, 3725.0f);
    // Each field is what the larger units leave over, divided by its own unit and not rounded. For
    // 3725 s the hours are 3725 / 3600, about 1.03; the minutes come from the 125 s left after one
    // hour, about 2.08; two whole minutes then leave 5 s. Whoever shows the fields has to cut them
    // to whole numbers.
    EXPECT_FLOAT_EQ(time.hours, 3725.0f / 3600.0f);
    EXPECT_FLOAT_EQ(time.minutes, 125.0f / 60.0f);
    EXPECT_FLOAT_EQ(time.seconds, 5.0f);

    Utils::formatTime(&time, 59.5f);
    EXPECT_FLOAT_EQ(time.seconds, 59.5f);
    // Under a minute the minutes field is still not zero: 59.5 s gives about 0.99.
    EXPECT_FLOAT_EQ(time.minutes, 59.5f / 60.0f);

    Utils::formatTime(nullptr, 10.0f); // ignored, no crash
}

// --- Equipment on the hero's figures ----------------------------------------------------------

using items::ItemQuality;
using items::ItemType;
using Dress = std::map<std::string, std::string>; // slot -> attachment ("" for none)

// A figure's equipment slots with every attachment the game may show on them and the one each
// shows at first.
struct FixtureSlot {
    const char* slot;
    std::vector<const char*> attachments;
    // Empty where the slot starts with nothing on it, as the push figure's head does.
    const char* setup;
};

// The second wrist and foot slots take the same attachment names as the first, so one item has to
// change two slots.
const std::vector<FixtureSlot> runningSlots = {
    {"torso_base", {"torso_base", "torso_common", "torso_rare", "torso_epic"}, "torso_base"},
    {"head_base", {"head_base", "head_common", "head_rare", "head_epic"}, "head_base"},
    {"wrist_base", {"wrist_base", "wrist_common", "wrist_rare", "wrist_epic"}, "wrist_base"},
    {"wrist_base2", {"wrist_base", "wrist_common", "wrist_rare", "wrist_epic"}, "wrist_base"},
    {"foot_base", {"foot_base", "foot_common", "foot_rare", "foot_epic"}, "foot_base"},
    {"foot_base2", {"foot_base", "foot_common", "foot_rare", "foot_epic"}, "foot_base"},
};

// The names follow no single pattern and have to match to the letter: the two feet differ in their
// suffixes, as in foot_epic3 on US_foot against foot_epic2 on DS_foot. The head has no bare
// attachment, so a bare head is an empty slot.
const std::vector<FixtureSlot> pushSlots = {
    {"torso",
     {"torso", "profile_chest_common", "profile_chest_rare", "profile_chest_epic"},
     "torso"},
    {"head", {"head_common", "head_rare", "head_epic"}, ""},
    {"DS_lowerArm",
     {"lower_arm", "lower_arm_common", "lower_arm_rare", "lower_arm_epic"},
     "lower_arm"},
    {"US_lowerArm",
     {"lower_arm", "lower_arm_common", "lower_arm_rare", "lower_arm_epic"},
     "lower_arm"},
    {"US_foot", {"foot", "foot_common", "foot_rare", "foot_epic3"}, "foot"},
    {"DS_foot", {"foot", "foot_common2", "foot_rare2", "foot_epic2"}, "foot"},
};

// One bone, the slots above, every attachment drawing the same one-pixel region.
std::shared_ptr<const engine::SkeletonData> fixtureData(const std::vector<FixtureSlot>& slots) {
    // Slots and skin are separate sections of the JSON, so one pass over the table fills two
    // strings, which are joined at the end.
    std::string json = R"({"bones": [{"name": "root"}], "slots": [)";
    std::string skin;
    for (size_t i = 0; i < slots.size(); ++i) {
        // The first running slot becomes {"name": "torso_base", "bone": "root", "attachment":
        // "torso_base"}.
        json += std::string(i ? "," : "") + R"({"name": ")" + slots[i].slot +
                R"(", "bone": "root", "attachment": ")" + slots[i].setup + R"("})";
        skin += std::string(i ? "," : "") + "\"" + slots[i].slot + "\": {";
        for (size_t a = 0; a < slots[i].attachments.size(); ++a) {
            skin += std::string(a ? "," : "") + "\"" + slots[i].attachments[a] +
                    R"(": {"path": "px", "width": 1, "height": 1})";
        }
        skin += "}";
    }
    json += R"(], "skins": [{"name": "default", "attachments": {)" + skin + "}}]}";
    const auto atlas =
        engine::AtlasReader::read("px.png\nsize: 1,1\npx\n  xy: 0, 0\n  size: 1, 1\n", "", "px");
    // Null when the atlas text could not be read; figure() reports that as a failure.
    return atlas ? engine::SkeletonJsonReader::read(json, *atlas, "equipment fixture") : nullptr;
}

std::shared_ptr<items::Item> item(ItemType type, ItemQuality quality) {
    auto made = std::make_shared<items::Item>();
    made->setItemType(type);
    made->setItemQuality(quality);
    return made;
}

using Equip = void (*)(engine::SkeletonNode*, const std::shared_ptr<items::Item>&);

class UtilsEquipTest : public ::testing::Test {
protected:
    // The director is shared by the whole process, so it is reset on both sides of a test to keep
    // state from carrying over.
    void SetUp() override { engine::Director::getInstance()->reset(); }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    static engine::RefPtr<engine::SkeletonNode> figure(const std::vector<FixtureSlot>& slots) {
        const auto data = fixtureData(slots);
        // An ASSERT would not compile here, since it returns without a value from a function that
        // has to return one.
        EXPECT_NE(data, nullptr);
        // No scene holds the figure, so the returned pointer is what keeps it alive during the
        // test.
        return engine::RefPtr<engine::SkeletonNode>(engine::SkeletonNode::createWithData(data));
    }

    static Dress dressOf(const engine::SkeletonNode& node, const std::vector<FixtureSlot>& slots) {
        Dress dress;
        // Reads every slot of the table, not just those an item should touch, so that a stray
        // change shows up too.
        for (const FixtureSlot& s : slots) {
            dress[s.slot] = node.getAttachmentName(s.slot);
        }
        return dress;
    }
};

// The whole of both tables: each item type in each quality, on a figure first dressed in
// something else everywhere, so that a slot left alone and a slot set to its bare look can be
// told apart. Slots the row does not name must keep what they had.
TEST_F(UtilsEquipTest, EveryTypeAndQualitySetsItsOwnSlotsOnly) {
    struct Case {
        const char* figure;
        ItemType type;
        ItemQuality quality;
        // Names only the slots the item has to set; the others are expected to stay as they were.
        Dress expected;
    };
    // The helmet rows use this value to reach the bare look. A helmet in quality Sold has a test
    // of its own further down.
    const auto other = static_cast<ItemQuality>(7);
    // One row, for example: epic boots on the push figure put foot_epic3 on US_foot and foot_epic2
    // on DS_foot. An empty attachment, as in the last push helmet row, means the slot must be
    // cleared.
    const std::vector<Case> cases = {
        {"running", ItemType::Chest, ItemQuality::Epic, {{"torso_base", "torso_epic"}}},
        {"running", ItemType::Chest, ItemQuality::Rare, {{"torso_base", "torso_rare"}}},
        {"running", ItemType::Chest, ItemQuality::Normal, {{"torso_base", "torso_common"}}},
        {"running", ItemType::Chest, ItemQuality::Sold, {{"torso_base", "torso_base"}}},
        {"running", ItemType::Helmet, ItemQuality::Epic, {{"head_base", "head_epic"}}},
        {"running", ItemType::Helmet, ItemQuality::Rare, {{"head_base", "head_rare"}}},
        {"running", ItemType::Helmet, ItemQuality::Normal, {{"head_base", "head_common"}}},
        {"running", ItemType::Helmet, other, {{"head_base", "head_base"}}},
        {"running",
         ItemType::Wrist,
         ItemQuality::Epic,
         {{"wrist_base", "wrist_epic"}, {"wrist_base2", "wrist_epic"}}},
        {"running",
         ItemType::Wrist,
         ItemQuality::Rare,
         {{"wrist_base", "wrist_rare"}, {"wrist_base2", "wrist_rare"}}},
        {"running",
         ItemType::Wrist,
         ItemQuality::Normal,
         {{"wrist_base", "wrist_common"}, {"wrist_base2", "wrist_common"}}},
        {"running",
         ItemType::Wrist,
         ItemQuality::Sold,
         {{"wrist_base", "wrist_base"}, {"wrist_base2", "wrist_base"}}},
        {"running",
         ItemType::Boots,
         ItemQuality::Epic,
         {{"foot_base", "foot_epic"}, {"foot_base2", "foot_epic"}}},
        {"running",
         ItemType::Boots,
         ItemQuality::Rare,
         {{"foot_base", "foot_rare"}, {"foot_base2", "foot_rare"}}},
        {"running",
         ItemType::Boots,
         ItemQuality::Normal,
         {{"foot_base", "foot_common"}, {"foot_base2", "foot_common"}}},
        {"running",
         ItemType::Boots,
         ItemQuality::Sold,
         {{"foot_base", "foot_base"}, {"foot_base2", "foot_base"}}},
        {"push", ItemType::Chest, ItemQuality::Epic, {{"torso", "profile_chest_epic"}}},
        {"push", ItemType::Chest, ItemQuality::Rare, {{"torso", "profile_chest_rare"}}},
        {"push", ItemType::Chest, ItemQuality::Normal, {{"torso", "profile_chest_common"}}},
        {"push", ItemType::Chest, ItemQuality::Sold, {{"torso", "torso"}}},
        {"push", ItemType::Helmet, ItemQuality::Epic, {{"head", "head_epic"}}},
        {"push", ItemType::Helmet, ItemQuality::Rare, {{"head", "head_rare"}}},
        {"push", ItemType::Helmet, ItemQuality::Normal, {{"head", "head_common"}}},
        {"push", ItemType::Helmet, other, {{"head", ""}}},
        {"push",
         ItemType::Wrist,
         ItemQuality::Epic,
         {{"DS_lowerArm", "lower_arm_epic"}, {"US_lowerArm", "lower_arm_epic"}}},
        {"push",
         ItemType::Wrist,
         ItemQuality::Rare,
         {{"DS_lowerArm", "lower_arm_rare"}, {"US_lowerArm", "lower_arm_rare"}}},
        {"push",
         ItemType::Wrist,
         ItemQuality::Normal,
         {{"DS_lowerArm", "lower_arm_common"}, {"US_lowerArm", "lower_arm_common"}}},
        {"push",
         ItemType::Wrist,
         ItemQuality::Sold,
         {{"DS_lowerArm", "lower_arm"}, {"US_lowerArm", "lower_arm"}}},
        {"push",
         ItemType::Boots,
         ItemQuality::Epic,
         {{"US_foot", "foot_epic3"}, {"DS_foot", "foot_epic2"}}},
        {"push",
         ItemType::Boots,
         ItemQuality::Rare,
         {{"US_foot", "foot_rare"}, {"DS_foot", "foot_rare2"}}},
        {"push",
         ItemType::Boots,
         ItemQuality::Normal,
         {{"US_foot", "foot_common"}, {"DS_foot", "foot_common2"}}},
        {"push", ItemType::Boots, ItemQuality::Sold, {{"US_foot", "foot"}, {"DS_foot", "foot"}}},
    };
    for (const Case& c : cases) {
        const bool running = std::string(c.figure) == "running";
        const std::vector<FixtureSlot>& slots = running ? runningSlots : pushSlots;
        // Both functions share a signature, so one loop body serves both figures.
        const Equip equip = running ? &Utils::equipRunningItem : &Utils::equipPushItem;
        const auto node = figure(slots);
        // Stops the test here, because the lines below dereference the node.
        ASSERT_TRUE(node);
        // Dressed first in an attachment no case expects on that slot.
        for (const FixtureSlot& s : slots) {
            // Each attachment but the expected one is set in turn, and the last one set stays on.
            // For the epic chest on the running figure torso_base ends up with torso_rare, as
            // torso_epic is skipped, while head_base, which the row does not name, ends up with
            // head_epic.
            const auto expected = c.expected.find(s.slot);
            for (const char* a : s.attachments) {
                if (expected == c.expected.end() || expected->second != a) {
                    node->setAttachment(s.slot, a);
                }
            }
        }
        // Starts from what the figure wears now and overwrites only the slots the row names. In
        // the epic chest row that asks for torso_epic and for head_epic left in place.
        Dress want = dressOf(*node, slots);
        for (const auto& [slot, attachment] : c.expected) {
            want[slot] = attachment;
        }
        equip(node.get(), item(c.type, c.quality));
        EXPECT_EQ(dressOf(*node, slots), want)
            << c.figure << " figure, type " << int(c.type) << ", quality " << int(c.quality);
    }
}

TEST_F(UtilsEquipTest, AHelmetSoldAfterBeingWornGoesBackToTheBareHead) {
    const auto running = figure(runningSlots);
    const auto pushing = figure(pushSlots);
    const auto helmet = item(ItemType::Helmet, ItemQuality::Normal);
    Utils::equipRunningItem(running.get(), helmet);
    Utils::equipPushItem(pushing.get(), helmet);
    // Makes sure the helmet was really put on; otherwise the bare head checked at the end could
    // simply be the one the figure started with.
    ASSERT_EQ(running->getAttachmentName("head_base"), "head_common");
    ASSERT_EQ(pushing->getAttachmentName("head"), "head_common");

    // The same item object changes quality, and equipping it again has to undo the earlier look.
    helmet->setItemQuality(ItemQuality::Sold);
    Utils::equipRunningItem(running.get(), helmet);
    Utils::equipPushItem(pushing.get(), helmet);
    EXPECT_EQ(running->getAttachmentName("head_base"), "head_base");
    // Nothing rather than a bare attachment, because this figure's head slot has none.
    EXPECT_EQ(pushing->getAttachmentName("head"), "");
}

TEST_F(UtilsEquipTest, WornItemsAddUpWhateverTheirOrder) {
    const auto node = figure(runningSlots);
    // The items go on in another order than the slots are listed, and each must leave the earlier
    // ones in place. No helmet is worn, so head_base keeps its setup attachment.
    Utils::equipRunningItem(node.get(), item(ItemType::Boots, ItemQuality::Rare));
    Utils::equipRunningItem(node.get(), item(ItemType::Chest, ItemQuality::Epic));
    Utils::equipRunningItem(node.get(), item(ItemType::Wrist, ItemQuality::Normal));
    const Dress want = {{"torso_base", "torso_epic"},   {"head_base", "head_base"},
                        {"wrist_base", "wrist_common"}, {"wrist_base2", "wrist_common"},
                        {"foot_base", "foot_rare"},     {"foot_base2", "foot_rare"}};
    EXPECT_EQ(dressOf(*node, runningSlots), want);
}

TEST_F(UtilsEquipTest, UnknownTypesAndMissingObjectsChangeNothing) {
    // Pairs each slot table with the function that dresses that figure, so the two cannot be mixed
    // up.
    for (const auto& [slots, equip] : {std::pair{&runningSlots, &Utils::equipRunningItem},
                                       std::pair{&pushSlots, &Utils::equipPushItem}}) {
        const auto node = figure(*slots);
        const Dress before = dressOf(*node, *slots);
        // Numbers that must match no item type: a negative, a small and a large one. The quality
        // is epic so that a mistaken match would change the figure and show up in the comparison
        // below.
        for (const int type : {-1, 4, 1000}) {
            equip(node.get(), item(static_cast<ItemType>(type), ItemQuality::Epic));
        }
        // A missing item and a missing figure are tried separately, as either one alone must make
        // the call do nothing.
        equip(node.get(), nullptr);
        equip(nullptr, item(ItemType::Chest, ItemQuality::Epic));
        EXPECT_EQ(dressOf(*node, *slots), before);
    }
}

} // namespace
} // namespace tavelorn
