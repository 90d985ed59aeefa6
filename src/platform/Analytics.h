#pragma once

#include <cstdint>
#include <string>

namespace tavelorn {

namespace items {
enum class ItemType : int32_t;
} // namespace items

/// Game happenings as the host's analytics reports: screen views, events (category, action,
/// label, always value 1) and custom dimensions. Each function makes exactly one Platform
/// tracking call. Stateless.
class Analytics {
public:
    /// A scene's name, once when it initialises ("Main Menu Scene", "Game Scene", ...).
    static void trackScene(const std::string& name);

    /// network "Twitter" or "Facebook"; subject "Score Share", "Game Share" or "Item Share".
    static void trackSharing(const std::string& network, const std::string& subject);
    /// cause "Stone", "Pike" or "Quit Game".
    static void trackDeathType(const std::string& cause);
    static void trackLifeSaved();
    static void trackItemPurchase(items::ItemType type);
    static void trackItemSold(items::ItemType type);
    static void trackItemEquipped(items::ItemType type);
    static void trackTreasureCollected();
    static void trackTreasureMissed();

    /// Dimension 1: the hero level reached in the run.
    static void trackLevelReached(int level);
    /// Dimension 2: items the player has ever received.
    static void trackTotalItemPurchased(int count);
    /// Dimension 3: the player's average run distance.
    static void trackDistanceReached(int distance);

    /// "chest", "head", "wrist", "feet", or "none" for a value outside the four.
    static std::string itemTypeName(items::ItemType type);
};

} // namespace tavelorn
