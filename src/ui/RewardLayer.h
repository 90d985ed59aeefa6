#pragma once

#include <functional>
#include <memory>

#include "engine/base/scene/Layer.h"

namespace engine {
class Label;
class Node;
class Sprite;
class Sprite3D;
} // namespace engine

namespace tavelorn::items {
class Item;
} // namespace tavelorn::items

namespace tavelorn {

/// The treasure chest after a run in which it was collected: tapped once it opens and shows an
/// item or a number of thunders; tapped again it closes and pays. The scene that holds it turns
/// taps into showReward() and collectReward() and keeps the flags (see EndGameScene).
///
/// An item is the player's as soon as the chest opens; thunders are paid when it is collected.
/// The player is not saved here: leaving the end of the run does that.
class RewardLayer : public engine::Layer {
public:
    static RewardLayer* create();

    /// The chest and the player's thunders; decides between an item and thunders.
    bool init() override;

    void showChest();
    void showThunders();
    /// Opens the chest and shows the reward; touches are accepted again once it is shown.
    void showReward();
    /// Closes the chest and pays thunders; `onDone` runs when the closing (or the count of the
    /// player's thunders) ends.
    void collectReward(std::function<void()> onDone);

    /// 100, 150, 250, 300 or 500, weighted towards the small amounts.
    static int randomCoins();
    /// A new item for the player's level.
    static std::shared_ptr<items::Item> randomItem();
    int rewardCoins() const { return rewardCoins_; }

    void setOpened(bool value) { opened_ = value; }
    bool isOpened() const { return opened_; }
    void setCollected(bool value) { collected_ = value; }
    bool isCollected() const { return collected_; }
    void setTouchEnabled(bool value) { touchEnabled_ = value; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isItem() const { return item_; }

    /// The item given by showReward(); empty before, and for thunders.
    const std::shared_ptr<items::Item>& getRewardItem() const { return rewardItem_; }
    engine::Label* getMoneyLabel() const { return moneyLabel_; }
    engine::Sprite3D* getChest() const { return chest_; }
    engine::Node* getReward() const { return reward_; }

protected:
    RewardLayer() = default;
    ~RewardLayer() override = default;

private:
    /// Plays the chest's opening at a speed (negative: closing); returns its length in seconds.
    float animateChest(float speed);
    void startBobbing();

    bool opened_ = false;
    bool collected_ = false;
    bool touchEnabled_ = true;
    bool item_ = false;
    int rewardCoins_ = 0;
    std::shared_ptr<items::Item> rewardItem_;

    engine::Label* moneyLabel_ = nullptr;
    engine::Sprite3D* chest_ = nullptr;
    engine::Sprite* sun_ = nullptr;
    engine::Node* reward_ = nullptr;
    engine::Sprite* sunray_ = nullptr;
};

} // namespace tavelorn
