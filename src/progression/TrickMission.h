#pragma once

#include "progression/Mission.h"

namespace tavelorn::missions {

/// Counts tricks of one kind ("do 5 backflips"); adds up like a collect mission.
class TrickMission : public Mission {
public:
    TrickMission() { type = MissionType::Trick; }

    void update(float amount) override;
    void reset() override;
    int progress() const override { return progressAmount; }

    int progressAmount = 0;
};

} // namespace tavelorn::missions
