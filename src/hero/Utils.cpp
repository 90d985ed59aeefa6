/*
 * Stateless helpers for dressing the hero's two figures, pausing node trees and formatting numbers
 * and times. Dressing is driven by tables: the item's type selects rows, its quality selects one
 * attachment, and that attachment goes into each slot the row names. The two figures share this
 * code and differ only in their table, so a renamed slot or attachment is a change to the rows
 * alone.
 */
#include "hero/Utils.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/base/scene/Node.h"
#include "engine/skeleton/SkeletonNode.h"
#include "hero/comma_numpunct.h"
#include "progression/Item.h"

namespace tavelorn {

namespace {

using items::ItemQuality;
using items::ItemType;

// Which attachment the slots of an item type show, by quality. An empty name empties the
// slot.
struct EquipmentRow {
    ItemType type;
    // A row that lists one slot leaves the second null through aggregate initialization, and equip
    // skips it.
    const char* slots[2]; // the second may be null
    const char* epic;
    const char* rare;
    const char* normal;
    const char* bare;
};

const EquipmentRow runningRows[] = {
    {ItemType::Chest, {"torso_base"}, "torso_epic", "torso_rare", "torso_common", "torso_base"},
    {ItemType::Helmet, {"head_base"}, "head_epic", "head_rare", "head_common", "head_base"},
    {ItemType::Wrist,
     {"wrist_base", "wrist_base2"},
     "wrist_epic",
     "wrist_rare",
     "wrist_common",
     "wrist_base"},
    {ItemType::Boots,
     {"foot_base", "foot_base2"},
     "foot_epic",
     "foot_rare",
     "foot_common",
     "foot_base"},
};

// Boots take two rows here because the feet use different attachments for epic, rare and normal,
// while one row gives all its slots the same one.
const EquipmentRow pushRows[] = {
    {ItemType::Chest,
     {"torso"},
     "profile_chest_epic",
     "profile_chest_rare",
     "profile_chest_common",
     "torso"},
    {ItemType::Helmet, {"head"}, "head_epic", "head_rare", "head_common", ""},
    {ItemType::Wrist,
     {"DS_lowerArm", "US_lowerArm"},
     "lower_arm_epic",
     "lower_arm_rare",
     "lower_arm_common",
     "lower_arm"},
    {ItemType::Boots, {"US_foot"}, "foot_epic3", "foot_rare", "foot_common", "foot"},
    {ItemType::Boots, {"DS_foot"}, "foot_epic2", "foot_rare2", "foot_common2", "foot"},
};

template <size_t N>
void equip(engine::SkeletonNode* skeleton, const std::shared_ptr<items::Item>& item,
           const EquipmentRow (&rows)[N]) {
    if (skeleton == nullptr || item == nullptr) {
        return;
    }
    const ItemType type = item->getItemType();
    const ItemQuality quality = item->getItemQuality();
    // The scan goes on after a match, since a type may have several rows; stopping early would
    // dress one foot only.
    for (const EquipmentRow& row : rows) {
        if (row.type != type) {
            continue;
        }
        // Any quality other than these three falls through to the bare look.
        const char* attachment = quality == ItemQuality::Epic     ? row.epic
                                 : quality == ItemQuality::Rare   ? row.rare
                                 : quality == ItemQuality::Normal ? row.normal
                                                                  : row.bare;
        for (const char* slot : row.slots) {
            if (slot != nullptr) {
                skeleton->setAttachment(slot, attachment);
            }
        }
    }
}

} // namespace

void Utils::pauseNode(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    node->pause();
    for (engine::Node* child : node->getChildren()) {
        pauseNode(child);
    }
}

// Resumes the whole subtree without remembering earlier states, so a child paused on its own
// before pauseNode is resumed too.
void Utils::resumeNode(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    node->resume();
    for (engine::Node* child : node->getChildren()) {
        resumeNode(child);
    }
}

void Utils::equipRunningItem(engine::SkeletonNode* skeleton,
                             const std::shared_ptr<items::Item>& item) {
    equip(skeleton, item, runningRows);
}

void Utils::equipPushItem(engine::SkeletonNode* skeleton,
                          const std::shared_ptr<items::Item>& item) {
    equip(skeleton, item, pushRows);
}

std::string Utils::formatValueWithComma(float value, int decimals) {
    std::ostringstream stream;
    // The locale owns the facet and deletes it with the last copy of the locale.
    stream.imbue(std::locale(std::locale::classic(), new comma_numpunct));
    // A negative precision would fall back to six decimals.
    stream << std::fixed << std::setprecision(decimals < 0 ? 0 : decimals) << value;
    return stream.str();
}

// Subtracts as integers and converts afterwards: a float holds whole numbers exactly only up to
// 16777216, so converting large times first could lose seconds. The result is negative when to
// lies before from.
float Utils::getCountdownTime(long from, long to) {
    return static_cast<float>(to - from);
}

// Each part is computed from the full value without rounding: 3725 seconds gives 3725 / 3600,
// about 1.03 hours, then 125 / 60, about 2.08 minutes, and 5 seconds.
void Utils::formatTime(FormatedTime* time, float seconds) {
    if (time == nullptr) {
        return;
    }
    time->hours = seconds / 3600.0f;
    time->minutes = std::fmod(seconds, 3600.0f) / 60.0f;
    time->seconds = std::fmod(seconds, 60.0f);
}

} // namespace tavelorn
