#pragma once

#include <memory>
#include <string>

#include "hero/FormatedTime.h"

namespace engine {
class Node;
class SkeletonNode;
} // namespace engine

namespace tavelorn::items {
class Item;
} // namespace tavelorn::items

namespace tavelorn {

/// Small helpers shared by the menus, the shop and the run.
class Utils {
public:
    /// Pauses the node (its actions, scheduled updates and listeners) and all its descendants.
    /// Null is ignored.
    static void pauseNode(engine::Node* node);
    /// Resumes the node and all its descendants. Null is ignored.
    static void resumeNode(engine::Node* node);

    /// Shows an item on the hero's running figure: the slots of its type get the attachment of
    /// its quality (epic, rare, normal), or the bare one for any other quality (a sold item).
    /// Only the item type's own slots change; an item type outside the four changes nothing,
    /// and so does a null skeleton or item.
    static void equipRunningItem(engine::SkeletonNode* skeleton,
                                 const std::shared_ptr<items::Item>& item);
    /// The same on the figure pushing the boulder, whose slots and attachments have names of
    /// their own; a helmet of another quality empties the "head" slot.
    static void equipPushItem(engine::SkeletonNode* skeleton,
                              const std::shared_ptr<items::Item>& item);

    /// Fixed notation with the given number of decimals and "," between groups of three digits
    /// (1234567 with 0 decimals gives "1,234,567"). Negative decimals count as 0.
    static std::string formatValueWithComma(float value, int decimals);

    /// Seconds from one timestamp to another: to - from.
    static float getCountdownTime(long from, long to);

    /// Splits seconds into hours, minutes and seconds as FormatedTime describes. A null time
    /// is ignored.
    static void formatTime(FormatedTime* time, float seconds);
};

} // namespace tavelorn
