/*
 * Turns game happenings into Platform tracking calls: scenes become screen views, happenings go
 * through one local helper as events, and running figures become custom dimensions sent as decimal
 * text.
 */
#include "platform/Analytics.h"

#include "app/shared/ItemType.h"
#include "platform/Platform.h"

namespace tavelorn {

namespace {

// Fixes the value at 1, so each call counts as one occurrence.
void event(const std::string& category, const std::string& action, const std::string& label) {
    Platform::trackEvent(category, action, label, 1);
}

} // namespace

void Analytics::trackScene(const std::string& name) {
    Platform::trackScreenView(name);
}

void Analytics::trackSharing(const std::string& network, const std::string& subject) {
    event("Sharing", network, subject);
}

void Analytics::trackDeathType(const std::string& cause) {
    event("Death", "Died", cause);
}

void Analytics::trackLifeSaved() {
    event("Death", "Revived", "");
}

void Analytics::trackItemPurchase(items::ItemType type) {
    event("Items", "Purchased", itemTypeName(type));
}

void Analytics::trackItemSold(items::ItemType type) {
    event("Items", "Sold", itemTypeName(type));
}

void Analytics::trackItemEquipped(items::ItemType type) {
    event("Items", "Equipped", itemTypeName(type));
}

void Analytics::trackTreasureCollected() {
    event("Collectibles", "Collected", "Treasure");
}

void Analytics::trackTreasureMissed() {
    event("Collectibles", "Missed", "Treasure");
}

void Analytics::trackLevelReached(int level) {
    // The index alone tells the three dimensions apart, so it must stay different from those in
    // the two functions below.
    Platform::trackCustomDimension(1, std::to_string(level));
}

void Analytics::trackTotalItemPurchased(int count) {
    Platform::trackCustomDimension(2, std::to_string(count));
}

void Analytics::trackDistanceReached(int distance) {
    Platform::trackCustomDimension(3, std::to_string(distance));
}

// These words are the labels of the item events, so changing one splits that item's figures. Two
// differ from their enumerators: Helmet gives "head" and Boots gives "feet".
std::string Analytics::itemTypeName(items::ItemType type) {
    switch (type) {
    case items::ItemType::Chest:
        return "chest";
    case items::ItemType::Helmet:
        return "head";
    case items::ItemType::Wrist:
        return "wrist";
    case items::ItemType::Boots:
        return "feet";
    }
    return "none";
}

} // namespace tavelorn
