#pragma once

#include "progression/Mission.h"

namespace tavelorn::missions {

/// Amounts of the event add up to the goal ("collect 50 thunders").
class CollectMission : public Mission {
public:
    CollectMission() { type = MissionType::Collect; }

    void update(float amount) override;
    void reset() override;
    int progress() const override { return progressAmount; }

    int progressAmount = 0;
};

} // namespace tavelorn::missions
