#pragma once

#include <cstdint>

namespace tavelorn::missions {

/// What advances a mission, the "event" of the mission table.
enum class MissionEventType : int32_t {
    Score = 0,
    Catapult = 1,
    Distance = 2,
    Backflip = 3,
    Horse = 4,
    Glider = 5,
    Slide = 6,
    Thunder = 7,
    Crash = 8,
    Adrenaline = 9,
    Sprint = 10,
    Jump = 11,
    Treasure = 12,
    /// A freshly created mission, before the table sets its event.
    None = 13,
};

} // namespace tavelorn::missions
