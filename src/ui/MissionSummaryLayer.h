#pragma once

#include <memory>
#include <vector>

#include "engine/base/scene/Layer.h"

namespace engine {
class Label;
class Node;
} // namespace engine

namespace tavelorn::missions {
class Mission;
} // namespace tavelorn::missions

namespace tavelorn {

/// After a run with a completed mission: the active missions, the completed ones struck
/// through, and the thunders they pay counting up. Each completed mission adds one to the
/// run's quests completed, once: when its label arrives, or at the latest when the layer is
/// hidden, so that no tap can lose it.
class MissionSummaryLayer : public engine::Layer {
public:
    static MissionSummaryLayer* create();

    /// One label per active mission of the game's mission centre, the line and the reward
    /// count ("+ 0" while no completed mission pays).
    bool init() override;

    /// A strike-through label of the mission's description, named "mission", in a holder.
    engine::Node* createMissionLabel(const std::shared_ptr<missions::Mission>& mission);

    /// Brings the labels in, one after another.
    void show();
    /// Counts the completed missions whose labels have not arrived yet, fades the labels out
    /// and takes the layer off its parent (which may release it: touch nothing of it after).
    void hideAndRemove();

    /// The thunders the completed missions pay.
    int getRewardSum() const { return rewardSum_; }
    engine::Label* getRewardLabel() const { return rewardLabel_; }
    /// The holders, in the mission centre's order.
    std::vector<engine::Node*> getMissionNodes() const;

protected:
    MissionSummaryLayer() = default;
    ~MissionSummaryLayer() override = default;

private:
    struct Entry {
        engine::Node* holder = nullptr;
        std::shared_ptr<missions::Mission> mission;
        bool counted = false;
    };

    /// A label has arrived: a completed mission is counted and struck through.
    void arrive(size_t index);
    void count(Entry& entry);

    std::vector<Entry> entries_;
    int rewardSum_ = 0;
    engine::Label* rewardLabel_ = nullptr;
};

} // namespace tavelorn
