#pragma once

#include "art/Colour.h"

namespace assetgen {

/// How an item quality looks, shared by the item icons and the equipment drawn on the hero so
/// that a piece on the hero matches its icon.
struct ItemLook {
    const char* suffix; // "normal", "rare", "epic"
    Colour metal;
    Colour trim;
    Colour gem;
    Colour glow;
    Colour crest; // the helmet's horsehair
    int sparkles; // 0 for normal; rare and epic carry a gem (and winged boots)
};

/// The three looks in quality order: normal, rare, epic.
const ItemLook* itemLooks();
constexpr int ITEM_LOOK_COUNT = 3;

} // namespace assetgen
