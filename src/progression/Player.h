#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "progression/HeroStats.h"
#include "progression/Item.h"

namespace tavelorn {

class Prefs;

/// The player's profile: thunders, best score, the items owned and worn, and the hero
/// attributes derived from the worn items. Loads itself when created; saved by the game at the
/// end of a run, when the inventory or the shop is left and on going to the background.
///
/// Threads: every member is safe from any thread. The shop saves the player from a worker thread
/// while the main thread goes on; save() writes a consistent copy of the profile. The item lists
/// are returned as copies for the same reason.
class Player {
public:
    /// Loads from the game's preferences.
    Player();
    /// Loads from other preferences (tests, tools).
    explicit Player(Prefs& prefs);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// Replaces the profile with the stored one (first launch: empty, base attributes).
    void load();
    /// What save() writes, taken at one moment with the items copied, so that it can be
    /// written on another thread while the profile goes on changing.
    struct SavedState {
        std::vector<std::shared_ptr<items::Item>> ownedItems;
        int money = 0;
        float highscore = 0.0f;
        int totalItems = 0;
        // Order of taking: a state older than one already written is not written.
        uint64_t serial = 0;
    };
    SavedState savedState() const;

    /// Stores items, money, highscore and the item counter, then flushes.
    void save();
    /// The same for a state taken earlier. A state taken before the last one written is dropped
    /// (logged): a late save from another thread never undoes a newer one.
    void save(const SavedState& state);

    /// The attributes for the next run. A new object replaces it whenever the equipment changes;
    /// holders of the old pointer keep the old values.
    std::shared_ptr<HeroStats> getHeroStats() const;

    int getMoney() const;
    void addMoney(int amount);
    /// No check: the shop compares the price with getMoney() first.
    void removeMoney(int amount);

    /// Keeps the larger of the stored highscore and `score`.
    void setHighscore(int score);
    /// The stored highscore truncated toward zero.
    int getHighScore() const;

    /// Every item, worn ones included, in acquisition order.
    std::vector<std::shared_ptr<items::Item>> getOwnedItems() const;
    /// The worn items, at most one per slot when worn through addEquippedItem.
    std::vector<std::shared_ptr<items::Item>> getEquippedItems() const;
    /// Items ever added to the owned list.
    int getTotalItems() const;

    /// Acquisition (a purchase, the chest reward): counted and reported to analytics; an item
    /// already flagged as equipped is worn at once.
    void addOwnedItem(const std::shared_ptr<items::Item>& item);
    /// Wears the item, taking off any worn item of its slot.
    void addEquippedItem(const std::shared_ptr<items::Item>& item);
    /// A sale: every occurrence leaves both lists; the item's own flags stay as they are.
    void removeItem(const std::shared_ptr<items::Item>& item);

    /// The sum of the values of that property over the worn items.
    float getTotalPropertyValue(items::PropertyType type) const;
    /// Rebuilds the attributes from the worn items.
    void addStats();

    /// The greatest weight among the owned items, 0 with none: the rating new items are made
    /// for.
    float calculatePlayerLevel() const;

    /// Run distances since launch, for analytics.
    void addDistanceReached(int distance);
    /// Their truncated mean, 0 with none.
    int getAvarageDistance() const;

private:
    void addEquippedItemLocked(const std::shared_ptr<items::Item>& item);
    void addStatsLocked();
    float totalLocked(items::PropertyType type) const;

    Prefs& prefs_;
    mutable std::mutex mutex_;
    // Serialises whole saves, so that two saves cannot interleave their writes.
    std::mutex saveMutex_;
    uint64_t writtenSerial_ = 0;
    mutable std::atomic<uint64_t> nextSerial_{0};
    std::vector<std::shared_ptr<items::Item>> ownedItems_;
    std::vector<std::shared_ptr<items::Item>> equippedItems_;
    std::shared_ptr<HeroStats> heroStats_;
    int money_ = 0;
    float highscore_ = 0.0f;
    std::vector<int> distancesReached_;
    int totalItems_ = 0;
};

} // namespace tavelorn
