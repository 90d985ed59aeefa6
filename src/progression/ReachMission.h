#pragma once

#include "progression/Mission.h"

namespace tavelorn::missions {

/// One value of the event must reach the goal ("run 1000 m"): the progress is the last amount
/// received, not a sum.
class ReachMission : public Mission {
public:
    ReachMission() { type = MissionType::Reach; }

    void update(float amount) override;
    void reset() override;
    int progress() const override { return truncateToInt(progressAmount); }

    float progressAmount = 0.0f;
};

} // namespace tavelorn::missions
