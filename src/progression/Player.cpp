/*
 * Keeps one profile in memory behind mutex_ and moves it to and from Prefs. Loading fills the
 * owned list, picks the worn items out of it and derives the attributes; later changes to the worn
 * list end in addStatsLocked, so attributes and equipment stay in step. Saving has two stages: a
 * numbered copy is taken under mutex_, then written under saveMutex_ alone, where the number
 * decides whether it is still new enough. Methods ending in Locked expect mutex_ to be held, and
 * since it is not recursive they must not call the public methods that lock it.
 */
#include "progression/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/shared/PreferenceKeys.h"
#include "engine/base/log/Log.h"
#include "platform/Analytics.h"
#include "progression/Prefs.h"

namespace tavelorn {

namespace {

// A damaged save can hold any float; the conversion must not overflow.
int truncateToInt(float value) {
    // NaN fails both range checks below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // INT_MAX has no exact float and rounds up to 2147483648, so >= is needed: that very value no
    // longer fits an int. The next float below, 2147483520, does and goes on to the cast.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

} // namespace

Player::Player() : Player(Prefs::instance()) {}

Player::Player(Prefs& prefs) : prefs_(prefs), heroStats_(std::make_shared<HeroStats>()) {
    load();
}

// Storage is read before the lock is taken, so other threads wait only for the swap. Run distances
// are not stored and survive a reload.
void Player::load() {
    auto owned = prefs_.loadOwnedItems();
    const int money = prefs_.loadData<int>(key_money, "0");
    const float highscore = prefs_.loadData<float>(key_highscore, "0");
    const int totalItems = prefs_.loadData<int>(key_total_items, "0");

    std::lock_guard lock(mutex_);
    ownedItems_ = std::move(owned);
    equippedItems_.clear();
    // The worn list shares its objects with the owned list. Flags are taken as stored: two items
    // of one type both flagged as equipped are both worn until addEquippedItem sorts out that
    // type.
    for (const auto& item : ownedItems_) {
        if (item->isEquipped()) {
            equippedItems_.push_back(item);
        }
    }
    money_ = money;
    highscore_ = highscore;
    totalItems_ = totalItems;
    addStatsLocked();
}

Player::SavedState Player::savedState() const {
    SavedState state;
    std::lock_guard lock(mutex_);
    // Numbered while mutex_ is held, so the order of serials is the order in which the profile was
    // seen.
    state.serial = ++nextSerial_;
    state.ownedItems.reserve(ownedItems_.size());
    for (const auto& item : ownedItems_) {
        state.ownedItems.push_back(item->clone());
    }
    state.money = money_;
    state.highscore = highscore_;
    state.totalItems = totalItems_;
    return state;
}

void Player::save() {
    save(savedState());
}

// Holds saveMutex_ but not mutex_, so the game can read and change the profile during a slow
// write. If state 5 is written before state 4 arrives, 4 < 5 drops the latter; writing the same
// state twice is allowed.
void Player::save(const SavedState& state) {
    std::lock_guard saveLock(saveMutex_);
    if (state.serial < writtenSerial_) {
        engine::log("Player: a save of an older profile is dropped; a newer one is on disk");
        return;
    }
    writtenSerial_ = state.serial;
    prefs_.saveOwnedItems(state.ownedItems);
    prefs_.saveData(key_money, state.money);
    prefs_.saveData(key_highscore, state.highscore);
    prefs_.saveData(key_total_items, state.totalItems);
    prefs_.flush();
}

std::shared_ptr<HeroStats> Player::getHeroStats() const {
    std::lock_guard lock(mutex_);
    return heroStats_;
}

int Player::getMoney() const {
    std::lock_guard lock(mutex_);
    return money_;
}

void Player::addMoney(int amount) {
    std::lock_guard lock(mutex_);
    money_ += amount;
}

void Player::removeMoney(int amount) {
    std::lock_guard lock(mutex_);
    money_ -= amount;
}

void Player::setHighscore(int score) {
    std::lock_guard lock(mutex_);
    if (static_cast<float>(score) > highscore_) {
        highscore_ = static_cast<float>(score);
    }
}

int Player::getHighScore() const {
    std::lock_guard lock(mutex_);
    return truncateToInt(highscore_);
}

// The list is a copy but the items are shared. Calling setEquipped on one directly changes neither
// the worn list nor the attributes; go through addEquippedItem.
std::vector<std::shared_ptr<items::Item>> Player::getOwnedItems() const {
    std::lock_guard lock(mutex_);
    return ownedItems_;
}

std::vector<std::shared_ptr<items::Item>> Player::getEquippedItems() const {
    std::lock_guard lock(mutex_);
    return equippedItems_;
}

int Player::getTotalItems() const {
    std::lock_guard lock(mutex_);
    return totalItems_;
}

void Player::addOwnedItem(const std::shared_ptr<items::Item>& item) {
    if (!item) {
        return;
    }
    int count = 0;
    {
        std::lock_guard lock(mutex_);
        count = ++totalItems_;
        ownedItems_.push_back(item);
        if (item->isEquipped()) {
            addEquippedItemLocked(item);
        }
    }
    // Outside the lock: the host may take its time.
    Analytics::trackTotalItemPurchased(count);
}

void Player::addEquippedItem(const std::shared_ptr<items::Item>& item) {
    if (!item) {
        return;
    }
    std::lock_guard lock(mutex_);
    addEquippedItemLocked(item);
}

// An item worn already matches its own type, so it is taken out, then flagged again and appended
// once: wearing it twice leaves one entry. That is why setEquipped(true) must follow the erase.
// Nothing is added to the owned list, the only one that is saved.
void Player::addEquippedItemLocked(const std::shared_ptr<items::Item>& item) {
    const items::ItemType type = item->getItemType();
    std::erase_if(equippedItems_, [&](const std::shared_ptr<items::Item>& worn) {
        if (worn->getItemType() != type) {
            return false;
        }
        worn->setEquipped(false);
        return true;
    });
    item->setEquipped(true);
    equippedItems_.push_back(item);
    addStatsLocked();
}

// Matches by pointer, so a clone of an owned item removes nothing. The count of items ever added
// stays as it is.
void Player::removeItem(const std::shared_ptr<items::Item>& item) {
    if (!item) {
        return;
    }
    std::lock_guard lock(mutex_);
    std::erase(ownedItems_, item);
    std::erase(equippedItems_, item);
    addStatsLocked();
}

float Player::getTotalPropertyValue(items::PropertyType type) const {
    std::lock_guard lock(mutex_);
    return totalLocked(type);
}

float Player::totalLocked(items::PropertyType type) const {
    float total = 0.0f;
    for (const auto& item : equippedItems_) {
        for (const items::Property& property : item->getProperties()) {
            if (property.getPropertyType() == type) {
                total += property.getPropertyValue();
            }
        }
    }
    return total;
}

void Player::addStats() {
    std::lock_guard lock(mutex_);
    addStatsLocked();
}

void Player::addStatsLocked() {
    using items::PropertyType;
    // Starts from fresh base values, so repeated calls do not pile up bonuses. Rotation grows by a
    // percentage (a base of 200 with a total of 10 gives 220); the others are plain additions.
    auto stats = std::make_shared<HeroStats>();
    stats->rotation = stats->rotation + stats->rotation * totalLocked(PropertyType::Rotation) / 100;
    stats->SPRINT_DURATION += totalLocked(PropertyType::SprintDuration);
    stats->adrenalineRegeneration += totalLocked(PropertyType::AdrenalineRegeneration);
    stats->luck += totalLocked(PropertyType::Luck);
    stats->magnetForce += totalLocked(PropertyType::MagnetForce);
    // Added as float and truncated once at the end: a base of 3 with 1.5 from items gives 4.
    stats->lives =
        truncateToInt(totalLocked(PropertyType::Life) + static_cast<float>(stats->lives));
    stats->taps =
        truncateToInt(totalLocked(PropertyType::CrashRecovery) + static_cast<float>(stats->taps));
    // Glider-duration properties are shown on items but raise no attribute.
    heroStats_ = std::move(stats);
}

float Player::calculatePlayerLevel() const {
    std::lock_guard lock(mutex_);
    float level = 0.0f;
    for (const auto& item : ownedItems_) {
        level = std::max(level, item->getWeight());
    }
    return level;
}

void Player::addDistanceReached(int distance) {
    std::lock_guard lock(mutex_);
    distancesReached_.push_back(distance);
}

int Player::getAvarageDistance() const {
    std::lock_guard lock(mutex_);
    if (distancesReached_.empty()) {
        return 0;
    }
    // A 64-bit sum keeps long lists of large distances from overflowing. The size is cast to
    // signed so that the division stays signed; 10 and 11 give 21 / 2 = 10.
    int64_t sum = 0;
    for (const int distance : distancesReached_) {
        sum += distance;
    }
    return static_cast<int>(sum / static_cast<int64_t>(distancesReached_.size()));
}

} // namespace tavelorn
