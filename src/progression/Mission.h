#pragma once

#include <string>

#include "progression/MissionEventType.h"
#include "progression/MissionType.h"

namespace tavelorn::missions {

/// A mission: a goal for one kind of game event, paid in thunders when the run in which it was
/// completed ends. Held through std::shared_ptr. The fields are public: the HUD and the summary
/// layers read them. Main thread only.
class Mission {
public:
    virtual ~Mission() = default;

    int id = 0;
    /// Shown to the player.
    std::string description;
    MissionType type = MissionType::Trick;
    int difficulty = 0;
    MissionEventType event = MissionEventType::None;
    /// False for a single-run mission, whose progress restarts at every run.
    bool multiRun = true;
    /// Thunders paid on completion.
    int reward = 0;
    int goal = 0;
    bool completed = false;

    /// Takes one amount of the mission's event; does nothing once completed.
    virtual void update(float amount) = 0;
    /// Start of a run: a single-run mission starts again from 0.
    virtual void reset() = 0;
    /// The amount so far, as saved and shown.
    virtual int progress() const = 0;

protected:
    Mission() = default;

    /// Truncates toward zero, saturating at the int range (NaN gives 0), so that no payload can
    /// overflow a conversion.
    static int truncateToInt(double value);
};

} // namespace tavelorn::missions
