#pragma once

#include "progression/Item.h"

namespace engine {
class SkeletonNode;
} // namespace engine

namespace tavelorn {

/// Dresses the inventory's hero: the attachments of an item's slots by its quality. A sold item
/// (quality 0) puts the slot's bare look back; item types past boots change nothing.
class MenuOutfit {
public:
    static void apply(engine::SkeletonNode* skeleton, const items::Item& item);
};

} // namespace tavelorn
