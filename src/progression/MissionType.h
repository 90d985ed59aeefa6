#pragma once

#include <cstdint>

namespace tavelorn::missions {

/// Kind of mission, the "type" of the mission table.
enum class MissionType : int32_t {
    /// "trick": counts tricks.
    Trick = 0,
    /// "reach": a single value must reach the goal.
    Reach = 1,
    /// "collect": amounts add up to the goal.
    Collect = 2,
};

} // namespace tavelorn::missions
