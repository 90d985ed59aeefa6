/*
 * Turns an item into attachment names and sets them on a skeleton. The quality picks a word, the
 * item type picks the slot, and the two are joined into a name such as "helmet_rare". Without a
 * word each slot falls back to its own bare look. Nothing is kept between calls, so dressing
 * another item of the same type replaces the earlier look.
 */
#include "ui/MenuOutfit.h"

#include <string>

#include "engine/skeleton/SkeletonNode.h"

namespace tavelorn {
namespace {

using items::ItemQuality;

// The word of a quality in the attachment names; the sold look has none.
const char* qualityWord(ItemQuality quality) {
    switch (quality) {
    case ItemQuality::Epic:
        return "epic";
    case ItemQuality::Rare:
        return "rare";
    case ItemQuality::Normal:
        return "normal";
    default:
        // Null stands for the bare look. Test for it before joining: appending a null char pointer
        // to a std::string is undefined behaviour.
        return nullptr;
    }
}

// Wrists and feet: one slot per side, "<stem>_<quality>_<side>" or the slot's own name bare.
void dressPair(engine::SkeletonNode* skeleton, const std::string& stem, const char* word,
               const char* leftSlot, const char* rightSlot) {
    if (word == nullptr) {
        skeleton->setAttachment(leftSlot, leftSlot);
        skeleton->setAttachment(rightSlot, rightSlot);
        return;
    }
    skeleton->setAttachment(leftSlot, stem + "_" + word + "_left");
    skeleton->setAttachment(rightSlot, stem + "_" + word + "_right");
}

} // namespace

void MenuOutfit::apply(engine::SkeletonNode* skeleton, const items::Item& item) {
    if (skeleton == nullptr) {
        return;
    }
    const char* word = qualityWord(item.getItemQuality());
    switch (item.getItemType()) {
    case items::ItemType::Chest:
        // The chest is the slot whose bare look has a name of its own, "chest_common".
        skeleton->setAttachment("chest",
                                word == nullptr ? "chest_common" : std::string("chest_") + word);
        break;
    case items::ItemType::Helmet:
        // Bare-headed when sold.
        skeleton->setAttachment("helmet", word == nullptr ? "" : std::string("helmet_") + word);
        break;
    case items::ItemType::Wrist:
        dressPair(skeleton, "wrist", word, "left_lower_arm", "right_lower_arm");
        break;
    case items::ItemType::Boots:
        dressPair(skeleton, "foot", word, "left_foot", "right_foot");
        break;
    default:
        break;
    }
}

} // namespace tavelorn
